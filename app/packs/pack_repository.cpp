#include "app/packs/pack_repository.h"

#include "app/packs/pack_archive_reader.h"
#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_import_mark.h"
#include "app/packs/pack_inspection.h"
#include "app/packs/pack_manifest_reader.h"
#include "app/packs/pack_manifest_validator.h"
#include "app/packs/pack_safe_path.h"
#include "app/packs/pack_staging.h"
#include "app/catalog/bounded_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace tocko {

namespace {

const QString kManifestFile = QStringLiteral("manifest.json");

// Written whole or not at all, and synced with its folder entry: an edited manifest exists nowhere
// else.
void writeFile(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw PackFileError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
    if (!syncPath(QFileInfo(path).path()))
        throw PackFileError(QStringLiteral("Could not sync the folder of %1").arg(path));
}

// The entries whose every byte the checks read: the sounds a key takes a slice of (the sound's
// length decides whether the slice lies inside it). Only the manifest says which, so it is read
// ahead for this. Null when that cannot be told (no single manifest, or one that does not read):
// then every entry is kept, and the checks report the fault in their own order.
std::optional<QSet<QString>> slicedSoundEntries(PackArchiveReader& reader) {
    const PackArchiveReader::Entry* manifestEntry = nullptr;
    for (const PackArchiveReader::Entry& entry : reader.files()) {
        if (!entry.name.endsWith(kManifestFile)) continue;
        if (manifestEntry) return std::nullopt;
        manifestEntry = &entry;
    }
    if (!manifestEntry) return std::nullopt;
    try {
        const std::optional<PackManifest> manifest = parseManifest(reader.read(*manifestEntry, kPackSizeLimit));
        if (!manifest) return std::nullopt;
        const QString prefix = manifestEntry->name.chopped(kManifestFile.size());
        QSet<QString> sliced;
        for (const ManifestKeySound& key : manifestKeySounds(*manifest)) {
            for (const SoundClip& clip : key.clips) {
                if (clip.startMs != 0.0 || clip.endMs) sliced.insert(prefix + safeRelative(clip.path));
            }
        }
        return sliced;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool byNameCodeUnits(const SoundPackPtr& a, const SoundPackPtr& b) {
    const auto* left = a->name.utf16();
    const auto* right = b->name.utf16();
    return std::lexicographical_compare(left, left + a->name.size(), right, right + b->name.size());
}

}  // namespace

LocalPackRepository::LocalPackRepository() : LocalPackRepository(defaultPacksFolder()) {}

LocalPackRepository::LocalPackRepository(const QString& packsFolder)
    : packsFolder_(QDir(packsFolder).absolutePath()) {}

QString LocalPackRepository::defaultPacksFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/packs");
}

QString LocalPackRepository::root() const {
    if (!QDir().mkpath(packsFolder_))
        throw PackFileError(QStringLiteral("Could not create the packs folder %1").arg(packsFolder_));
    return packsFolder_;
}

QList<SoundPackPtr> LocalPackRepository::load() const {
    const QDir dir(root());
    PackStaging::removeAbandoned(dir.path());
    QList<SoundPackPtr> packs;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort)) {
        if (PackStaging::isStagingName(entry.fileName())) continue;
        const QString folder = entry.absoluteFilePath();
        const QString manifestPath = folder + u'/' + kManifestFile;
        if (!QFileInfo(manifestPath).isFile()) continue;
        try {
            packs.append(packFromManifest(readManifestFile(manifestPath), folder));
        } catch (const std::exception&) {
            // A pack that does not read is simply not listed.
        }
    }
    std::stable_sort(packs.begin(), packs.end(), byNameCodeUnits);
    return packs;
}

SoundPackPtr LocalPackRepository::install(const QString& archivePath) const {
    checkArchiveFile(archivePath);
    PackArchiveReader reader(archivePath);
    const QString packsFolder = root();

    // Each entry is inflated from the file and written at once, under its place in the archive;
    // the checks then look at what they need of each.
    // The checks keep what they read of each entry: the manifest and the sliced sounds whole, of
    // any other sound the header that names it a WAV, so memory stays near one entry's size.
    const std::optional<QSet<QString>> sliced = slicedSoundEntries(reader);
    PackStaging inflated(packsFolder);
    PackArchive checked;
    std::int64_t budget = kPackSizeLimit;
    const std::vector<PackArchiveReader::Entry>& entries = reader.files();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QString& name = entries[i].name;
        QByteArray data = reader.read(entries[i], budget);
        budget -= data.size();
        inflated.write(QString::number(i), data);
        const bool whole = !sliced || sliced->contains(name) || name.endsWith(kManifestFile);
        // A copy, so that the whole buffer is freed now rather than kept behind a shorter view.
        checked.add({name, whole ? std::move(data) : QByteArray(data.constData(), std::min(data.size(), kSoundCheckBytes))});
    }
    PackInspection inspection = inspectDecodedArchive(std::move(checked));
    const QString folder = newPackFolder(packsFolder, inspection);

    PackStaging staging(packsFolder);
    for (std::size_t i = 0; i < entries.size(); ++i)
        staging.adopt(installedName(entries[i].name, inspection.prefix), inflated.path() + u'/' + QString::number(i));
    return commit(staging, inspection, folder);
}

void LocalPackRepository::checkArchiveFile(const QString& archivePath) {
    const QFileInfo file(archivePath);
    if (!file.exists()) throw PackImportException(QStringLiteral("The selected pack no longer exists."));
    if (!file.isFile()) throw PackImportException(QStringLiteral("This is not a valid .tocko archive."));
    if (file.size() > kPackSizeLimit) throw PackImportException(QStringLiteral("Tocko packs must be 25 MB or smaller."));
}

QByteArray LocalPackRepository::readArchiveFile(const QString& archivePath) {
    try {
        return readBoundedFile(archivePath, kPackSizeLimit);
    } catch (const BoundedReadError& error) {
        switch (error.reason()) {
        case BoundedReadError::Reason::missing:
            throw PackImportException(QStringLiteral("The selected pack no longer exists."));
        case BoundedReadError::Reason::tooLarge:
            throw PackImportException(QStringLiteral("Tocko packs must be 25 MB or smaller."));
        case BoundedReadError::Reason::unreadable: break;
        }
        throw PackImportException(QStringLiteral("This is not a valid .tocko archive."));
    }
}

SoundPackPtr LocalPackRepository::installArchive(const QByteArray& bytes) const {
    PackInspection inspection = inspectPackArchive(bytes);
    const QString packsFolder = root();
    const QString folder = newPackFolder(packsFolder, inspection);

    PackStaging staging(packsFolder);
    for (const PackArchiveEntry& entry : inspection.archive.files())
        staging.write(installedName(entry.name, inspection.prefix), entry.data);
    return commit(staging, inspection, folder);
}

QString LocalPackRepository::newPackFolder(const QString& packsFolder, PackInspection& inspection) {
    const auto taken = [&](const QString& id) {
        const QFileInfo existing(packsFolder + u'/' + id);
        return existing.exists() || existing.isSymLink();
    };
    QString id = inspection.id;
    // A pack imported from another format whose id another pack holds (packs there are often
    // copied from one another, id and all) takes an id of its own; the very same import keeps
    // finding the one it was installed under.
    if (const std::optional<ImportMark> mark = importMarkOf(inspection.manifest); mark && taken(id) && !isImportOf(packsFolder + u'/' + id, mark->digest)) {
        id = mark->ownId;
        inspection.manifest["id"] = id.toStdString();
    }
    if (taken(id)) throw PackImportException(QStringLiteral("A pack with the ID “") + id + QStringLiteral("” is installed."));
    PackStaging::removeAbandoned(packsFolder);
    return packsFolder + u'/' + id;
}

bool LocalPackRepository::isImportOf(const QString& folder, const QString& digest) {
    try {
        const std::optional<ImportMark> mark = importMarkOf(readManifestFile(folder + u'/' + kManifestFile));
        return mark && mark->digest == digest;
    } catch (const std::exception&) {
        return false;
    }
}

SoundPackPtr LocalPackRepository::commit(PackStaging& staging, const PackInspection& inspection, const QString& folder) {
    const PackManifest& manifest = inspection.manifest;
    // A pack installed under an id of its own (newPackFolder) says so in its manifest.
    if (manifest.at("id") != inspection.id.toStdString())
        staging.write(kManifestFile, QByteArray::fromStdString(manifest.dump(-1, ' ', false, PackManifest::error_handler_t::replace)));
    // Judged before the rename, so a pack whose files do not read never appears.
    packFromManifest(manifest, staging.path());
    staging.commitAs(folder);
    return packFromManifest(manifest, folder);
}

SoundPackPtr LocalPackRepository::updateMetadata(const SoundPack& pack, const QString& name,
                                                 const QString& kind, const QString& key,
                                                 std::uint32_t color) const {
    if (pack.origin != SoundPackOrigin::custom || !pack.directory)
        throw PackImportException(QStringLiteral("Only custom packs can be edited."));
    const QString folder = *pack.directory;
    const QString manifestPath = folder + u'/' + kManifestFile;
    PackManifest manifest = readManifestFile(manifestPath);

    const QString newName = name.trimmed();
    const QString newKind = kind.trimmed().toUpper();
    const QString newKey = key.trimmed().toUpper();
    const auto within = [](const QString& text, int max) { return !text.isEmpty() && text.size() <= max; };
    if (!within(newName, 60) || !within(newKind, 40) || !within(newKey, 4))
        throw PackImportException(QStringLiteral("The pack details are invalid."));
    manifest["name"] = newName.toStdString();
    manifest["kind"] = newKind.toStdString();
    manifest["key"] = newKey.toStdString();
    manifest["color"] = formatPackColor(color).toStdString();

    const std::string text = manifest.dump(-1, ' ', false, PackManifest::error_handler_t::replace);
    writeFile(manifestPath, QByteArray::fromStdString(text));
    return packFromManifest(manifest, folder);
}

void LocalPackRepository::deletePack(const SoundPack& pack) const {
    if (pack.origin != SoundPackOrigin::custom || !pack.directory) return;
    const QString packsFolder = QFileInfo(root()).canonicalFilePath();
    const QFileInfo folder(*pack.directory);
    // Symbolic links and ".." are resolved first, so only a folder really inside the packs folder
    // qualifies; the comparison keeps letter case, as the file system does.
    const QString target = folder.exists() ? folder.canonicalFilePath()
                                           : QDir::cleanPath(folder.absoluteFilePath());
    if (packsFolder.isEmpty() || !target.startsWith(packsFolder + u'/'))
        throw PackImportException(QStringLiteral("Refusing to remove an unmanaged pack."));
    if (folder.exists() && !QDir(target).removeRecursively())
        throw PackFileError(QStringLiteral("Could not remove %1").arg(target));
}

}  // namespace tocko
