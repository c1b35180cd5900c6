#include "tools/tocko_pack/pack_folder_archiver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace tocko::tools {

QString archivePackFolder(const QString& folder, const QString& archivePath) {
    const QDir root(folder);
    if (!root.exists()) return QStringLiteral("%1 is not a folder.").arg(folder);
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) names << root.relativeFilePath(it.next());
    names.sort();

    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return QStringLiteral("Could not create %1.").arg(archivePath);
    for (const QString& name : names) {
        const QByteArray source = QFile::encodeName(root.filePath(name));
        zip_source_t* file = zip_source_file(archive, source.constData(), 0, -1);
        const zip_int64_t index = file ? zip_file_add(archive, name.toUtf8().constData(), file, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (file) zip_source_free(file);
            const QString message = QStringLiteral("Could not add %1: %2").arg(name, QString::fromUtf8(zip_strerror(archive)));
            zip_discard(archive);
            return message;
        }
        zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(archive) != 0) {
        const QString message = QStringLiteral("Could not write %1: %2").arg(archivePath, QString::fromUtf8(zip_strerror(archive)));
        zip_discard(archive);
        return message;
    }
    return {};
}

}  // namespace tocko::tools
