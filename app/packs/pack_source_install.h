#pragma once
// Installs whatever the user chose in the import: a .tocko archive as it is, or a pack of the
// Mechvibes format (a .zip, its config.json, or its folder) converted first.

#include "app/packs/pack_repository.h"

#include <QString>

namespace tocko {

struct SourceInstall {
    SoundPackPtr pack;
    QString report;  // what the user should know although it installed (keys left unmapped), or empty
};

// Throws PackImportException for a refused pack, PackFileError when writing fails; nothing is
// installed then.
SourceInstall installPackSource(const LocalPackRepository& repository, const QString& path);

// Whether the path is one the Mechvibes import takes rather than the .tocko install.
bool isForeignPackSource(const QString& path);

}  // namespace tocko
