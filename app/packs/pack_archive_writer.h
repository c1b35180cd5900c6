#pragma once
// Writes a .tocko archive in memory: the counterpart of PackArchive::decode for packs this
// program makes itself (imports of other formats).

#include "app/packs/pack_archive.h"

#include <QByteArray>
#include <vector>

namespace tocko {

// The entries, in order, deflated. Throws PackFileError when libzip fails.
QByteArray writePackArchive(const std::vector<PackArchiveEntry>& files);

}  // namespace tocko
