#pragma once

#include <QString>

namespace tocko {

// The folder that holds "assets/": TOCKO_DATA_DIR when set (tests, benchmarks, development runs),
// else the one the executable's own folder leads to (dataRootBeside).
QString assetDataRoot();

// For an installed program (bin/tocko_tap), share/tocko-tap of the same prefix, so the tree works
// under /usr, /usr/local or an unpacked copy alike; in the build tree, the folder "data" beside the
// executable.
QString dataRootBeside(const QString& programFolder);

}  // namespace tocko
