#include "app/packs/pack_source_install.h"

#include "app/packs/foreign/mechvibes_import.h"

#include <QFileInfo>

namespace tocko {

bool isForeignPackSource(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() || info.fileName() == QStringLiteral("config.json") ||
           info.suffix().compare(QStringLiteral("zip"), Qt::CaseInsensitive) == 0;
}

SourceInstall installPackSource(const LocalPackRepository& repository, const QString& path) {
    if (!isForeignPackSource(path)) return {repository.install(path), {}};
    const ForeignPackImport imported = importMechvibesPack(path);
    return {repository.installArchive(imported.archive), importReport(imported).join(u' ')};
}

}  // namespace tocko
