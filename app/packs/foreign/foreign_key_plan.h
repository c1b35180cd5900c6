#pragma once
// What each key of a Mechvibes-format pack plays once the pack's files have been looked at. A key
// whose file the pack does not hold plays the pack's generic sound instead (its category sound
// when there is none), and in a file-per-key pack with a generic sound every key of the board
// without a file of its own plays it: each key one file of the generic range, as the same key
// always does in the format's own player, and the same file on every import.

#include "app/catalog/key_positions.h"
#include "app/packs/foreign/mechvibes_config.h"

#include <QList>
#include <QString>

#include <vector>

namespace tocko {

class ForeignPackFiles;

struct MissingForeignFile {
    QString file;      // as the config names it
    QString fallback;  // what plays instead, as a phrase ("key 14 plays the generic sound")
};

struct ForeignKeyPlan {
    std::vector<ForeignKeySound> sounds;  // at most one a position and state
    QList<MissingForeignFile> missing;
    int ownKeys = 0;      // keys with a sound (or a silence) of their own
    int genericKeys = 0;  // the other keys that play the generic sound
};

// Throws PackImportException for a file name that leaves the pack. A slice of a file (single-file
// packs) is planned whether or not the file is there: without it the pack has nothing to play.
ForeignKeyPlan planForeignKeys(const MechvibesConfig& config, const ForeignPackFiles& files);

}  // namespace tocko
