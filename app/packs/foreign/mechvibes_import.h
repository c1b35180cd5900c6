#pragma once
// Turns a Mechvibes-format pack (a folder, its config.json, or a zip archive) into a .tocko
// archive with a sound for each key the pack defines. The recordings are decoded (OGG, WAV, FLAC,
// MP3: whatever libsndfile reads) and only the parts the keys use are kept, as 16-bit WAV.
// The archive that comes out passes the same checks as any .tocko before anything is installed.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tocko {

inline const QString kImportedPackKind = QStringLiteral("IMPORTED / PER-KEY");

struct ForeignPackImport {
    QByteArray archive;  // the .tocko
    QString id;
    QString name;
    int keyCount = 0;          // keys with a sound of their own
    QStringList unmappedKeys;  // as the config names them; they play the category sounds
};

// Throws PackImportException with one sentence for a pack that cannot be imported.
ForeignPackImport importMechvibesPack(const QString& source);

// One line for the import's report: the keys left to their category sounds, or empty.
QString unmappedKeysLine(const ForeignPackImport& result);

}  // namespace tocko
