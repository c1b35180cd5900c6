#pragma once
// The program's icon (window and tray): a keycap in the accent colour, drawn from vector art at
// every size a desktop asks for.

#include <QIcon>

namespace tocko::host {

QIcon applicationIcon();

}  // namespace tocko::host
