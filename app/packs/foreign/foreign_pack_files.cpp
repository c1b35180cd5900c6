#include "app/packs/foreign/foreign_pack_files.h"

#include "app/catalog/bounded_file.h"
#include "app/packs/pack_archive.h"
#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_safe_path.h"

#include <QDir>
#include <QFileInfo>

namespace tocko {

namespace {

[[noreturn]] void refuse(const QString& message) { throw PackImportException(message); }

const QString kTooLarge = QStringLiteral("The pack must be 25 MB or smaller.");

QByteArray readBounded(const QString& path, qint64 limit, const QString& name) {
    try {
        return readBoundedFile(path, limit);
    } catch (const BoundedReadError& error) {
        switch (error.reason()) {
        case BoundedReadError::Reason::missing:
            refuse(QStringLiteral("The sound file “") + name + QStringLiteral("” is missing."));
        case BoundedReadError::Reason::tooLarge: refuse(kTooLarge);
        case BoundedReadError::Reason::unreadable:
            refuse(QStringLiteral("The file “") + name + QStringLiteral("” cannot be read."));
        }
    }
    refuse(kTooLarge);
}

}  // namespace

ForeignPackFiles ForeignPackFiles::open(const QString& source, const QString& configName) {
    const QFileInfo info(source);
    if (!info.exists()) refuse(QStringLiteral("The selected pack no longer exists."));
    ForeignPackFiles files;
    const QString missing = QStringLiteral("The pack is missing ") + configName + u'.';

    if (info.isDir() || info.fileName() == configName) {
        const QString folder = info.isDir() ? info.canonicalFilePath() : info.canonicalPath();
        const QString configPath = folder + u'/' + configName;
        if (!QFileInfo(configPath).isFile()) refuse(missing);
        files.folder_ = folder;
        try {
            files.config_ = readBoundedFile(configPath, kPackSizeLimit);
        } catch (const BoundedReadError&) {
            refuse(QStringLiteral("The ") + configName + QStringLiteral(" cannot be read."));
        }
        files.bytesRead_ = files.config_.size();
        return files;
    }

    QByteArray bytes;
    try {
        bytes = readBoundedFile(source, kPackSizeLimit);
    } catch (const BoundedReadError& error) {
        if (error.reason() == BoundedReadError::Reason::tooLarge) refuse(kTooLarge);
        refuse(QStringLiteral("The selected pack cannot be read."));
    }
    std::optional<PackArchive> archive;
    try {
        archive = PackArchive::decode(bytes);
    } catch (const PackImportException& error) {
        if (error.reason() == PackImportException::Reason::tooLarge)
            refuse(QStringLiteral("The unpacked pack exceeds 25 MB."));
        refuse(QStringLiteral("This is not a valid zip archive."));
    }
    bytes.clear();
    const PackArchiveEntry* config = nullptr;
    for (const PackArchiveEntry& entry : archive->files()) {
        if (entry.name != configName && !entry.name.endsWith(u'/' + configName)) continue;
        if (config) refuse(QStringLiteral("The pack holds more than one ") + configName + u'.');
        config = &entry;
    }
    if (!config) refuse(missing);
    const QString prefix = config->name.chopped(configName.size());
    files.config_ = config->data;
    for (const PackArchiveEntry& entry : archive->files()) {
        if (entry.name.startsWith(prefix)) files.files_.insert(entry.name.mid(prefix.size()), entry.data);
    }
    return files;
}

bool ForeignPackFiles::has(const QString& name) const {
    const QString path = safeRelative(name);
    return files_.contains(path) || (folder_ && QFileInfo(*folder_ + u'/' + path).isFile());
}

const QByteArray& ForeignPackFiles::file(const QString& name) {
    const QString path = safeRelative(name);
    if (const auto found = files_.constFind(path); found != files_.constEnd()) return *found;
    if (!folder_) refuse(QStringLiteral("The sound file “") + path + QStringLiteral("” is missing."));

    // A link inside the folder may still point out of it; only the resolved place counts.
    const QFileInfo info(*folder_ + u'/' + path);
    if (!info.exists()) refuse(QStringLiteral("The sound file “") + path + QStringLiteral("” is missing."));
    if (!info.canonicalFilePath().startsWith(*folder_ + u'/'))
        refuse(QStringLiteral("The pack contains an unsafe path."));
    QByteArray data = readBounded(info.canonicalFilePath(), kPackSizeLimit - bytesRead_, path);
    bytesRead_ += data.size();
    return *files_.insert(path, std::move(data));
}

}  // namespace tocko
