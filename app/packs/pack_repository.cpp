#include "app/packs/pack_repository.h"

#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_inspection.h"
#include "app/packs/pack_manifest_reader.h"
#include "app/packs/pack_safe_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace tocko {

namespace {

const QString kManifestFile = QStringLiteral("manifest.json");

// Written whole or not at all, and synced before it replaces what was there: an edited manifest
// exists nowhere else.
void writeFile(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw PackFileError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}

// A file of a pack being installed. Not synced file by file: the chosen archive still holds every
// byte, and a flush per file made installing a pack about a third slower.
void writeInstalledFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
        throw PackFileError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}

void writeEntries(const PackInspection& inspection, const QString& folder) {
    const QDir dir(folder);
    for (const PackArchiveEntry& entry : inspection.archive.files()) {
        QString name = entry.name;
        if (name.startsWith(inspection.prefix)) name.remove(0, inspection.prefix.size());
        const QString target = folder + u'/' + safeRelative(name);
        if (!dir.mkpath(QFileInfo(target).path()))
            throw PackFileError(QStringLiteral("Could not create the folder of %1").arg(target));
        writeInstalledFile(target, entry.data);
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
    QList<SoundPackPtr> packs;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort)) {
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
    return installArchive(readArchiveFile(archivePath));
}

QByteArray LocalPackRepository::readArchiveFile(const QString& archivePath) {
    QFile file(archivePath);
    if (!QFileInfo(archivePath).isFile())
        throw PackImportException(QStringLiteral("The selected pack no longer exists."));
    if (file.size() > kPackSizeLimit)
        throw PackImportException(QStringLiteral("Tocko packs must be 25 MB or smaller."));
    if (!file.open(QIODevice::ReadOnly))
        throw PackImportException(QStringLiteral("This is not a valid .tocko archive."));
    return file.readAll();
}

SoundPackPtr LocalPackRepository::installArchive(const QByteArray& bytes) const {
    const PackInspection inspection = inspectPackArchive(bytes);
    const QString folder = root() + u'/' + inspection.id;
    const QFileInfo existing(folder);
    if (existing.exists() || existing.isSymLink())
        throw PackImportException(QStringLiteral("A pack with the ID “") + inspection.id + QStringLiteral("” is installed."));
    // Entry names are judged before the folder exists, so a refused archive writes nothing.
    for (const PackArchiveEntry& entry : inspection.archive.files()) {
        QString name = entry.name;
        if (name.startsWith(inspection.prefix)) name.remove(0, inspection.prefix.size());
        safeRelative(name);
    }
    if (!QDir().mkdir(folder))
        throw PackFileError(QStringLiteral("Could not create the pack folder %1").arg(folder));
    try {
        writeEntries(inspection, folder);
        return packFromManifest(inspection.manifest, folder);
    } catch (...) {
        QDir(folder).removeRecursively();
        throw;
    }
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
