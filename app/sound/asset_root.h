#pragma once

#include <QString>

namespace tocko {

// The folder that holds "assets/": TOCKO_DATA_DIR when set (tests, benchmarks, development runs),
// else the folder "data" beside the executable, where the build and the installer put it.
QString assetDataRoot();

}  // namespace tocko
