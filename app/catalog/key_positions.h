#pragma once
// Physical key positions as the application's records speak of them: the one table of positions
// (keys/key_positions.h) with Qt text.

#include "keys/key_positions.h"

#include <QList>
#include <QString>

#include <optional>

namespace tocko {

using keys::KeyPosition;
using keys::keyPositionOfUiohookCode;

// The position's manifest name; empty for a position outside the table.
QString keyPositionName(KeyPosition position);
// The position of a manifest name; none for a name outside the table (names are case-sensitive).
std::optional<KeyPosition> keyPositionNamed(const QString& name);
// Every position a libuiohook code names, once each, in the order of their codes' table.
QList<KeyPosition> uiohookKeyPositions();

}  // namespace tocko
