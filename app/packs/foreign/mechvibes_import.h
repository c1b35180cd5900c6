#pragma once
// Turns a Mechvibes-format pack (a folder, its config.json, or a zip archive) into a .tocko
// archive with a sound for each key the pack defines. The recordings are decoded (OGG, WAV, FLAC,
// MP3: whatever libsndfile reads) and only the parts the keys use are kept, as 16-bit WAV.
// The archive that comes out passes the same checks as any .tocko before anything is installed.

#include "app/packs/foreign/foreign_key_plan.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tocko {

inline const QString kImportedPackKind = QStringLiteral("IMPORTED / PER-KEY");

struct ForeignPackImport {
    QByteArray archive;  // the .tocko
    QString id;
    QString name;
    int keyCount = 0;         // keys with a sound of their own
    int genericKeyCount = 0;  // keys that play the pack's generic sound (file-per-key packs)
    QList<MissingForeignFile> missingFiles;  // files the config names that the pack does not hold
    QStringList unmappedKeys;  // as the config names them; they play the category sounds
};

// Throws PackImportException with one sentence for a pack that cannot be imported.
ForeignPackImport importMechvibesPack(const QString& source);

// The import's report, a sentence a line: what was mapped, the files that were missing and what
// plays instead, and the keys left to their category sounds.
QStringList importReport(const ForeignPackImport& result);

}  // namespace tocko
