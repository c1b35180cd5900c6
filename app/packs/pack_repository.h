#pragma once
// The custom packs on disk: one folder per pack, named by its id, inside the packs folder.
// Keeps no state: every call works on the file system and returns fresh records, so a call may
// run on a worker thread (QtConcurrent) while the UI thread waits for it.

#include "app/catalog/sound_pack.h"
#include "app/packs/pack_manifest.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace tocko {

class PackStaging;
struct PackInspection;

class LocalPackRepository {
public:
    // The user's packs folder: "packs" in QStandardPaths::AppDataLocation.
    LocalPackRepository();
    // Another packs folder (tests, tocko-pack --packs-dir).
    explicit LocalPackRepository(const QString& packsFolder);

    static QString defaultPacksFolder();

    // The packs folder, created with its parents; throws PackFileError when it cannot be.
    QString root() const;

    // Every installed pack whose manifest reads, sorted by name in UTF-16 code unit order; a pack
    // that does not read is left out silently.
    QList<SoundPackPtr> load() const;

    // Installs a .tocko file into a new folder of its own, reading one entry at a time from the
    // file. Throws PackImportException for a refused archive, PackFileError when writing fails; a
    // failed installation leaves no folder.
    SoundPackPtr install(const QString& archivePath) const;
    // The same for archive bytes already in memory.
    SoundPackPtr installArchive(const QByteArray& bytes) const;

    // The bytes of a .tocko file, with the import's first checks: the file exists and is at most
    // 25 MB. Throws PackImportException.
    static QByteArray readArchiveFile(const QString& archivePath);

    // Rewrites the pack's name, kind, key and colour in its manifest and returns the re-read
    // pack. Throws PackImportException.
    SoundPackPtr updateMetadata(const SoundPack& pack, const QString& name, const QString& kind,
                                const QString& key, std::uint32_t color) const;

    // Removes the pack's folder ("delete" is a C++ keyword). Built-in packs are left alone; a
    // folder that is not strictly inside the packs folder is refused with PackImportException.
    void deletePack(const SoundPack& pack) const;

private:
    // The first checks of readArchiveFile, made without reading the file.
    static void checkArchiveFile(const QString& archivePath);
    // The folder the pack goes to, named by its id; throws PackImportException when it is taken.
    // An imported pack whose id another pack holds goes to the folder of its own id, which is
    // then set in the manifest.
    static QString newPackFolder(const QString& packsFolder, PackInspection& inspection);
    // Whether the pack in `folder` was imported from the source pack of this digest.
    static bool isImportOf(const QString& folder, const QString& digest);
    static SoundPackPtr commit(PackStaging& staging, const PackInspection& inspection, const QString& folder);

    QString packsFolder_;
};

}  // namespace tocko
