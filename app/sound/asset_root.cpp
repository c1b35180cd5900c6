#include "app/sound/asset_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tocko {

QString assetDataRoot() {
    const QString configured = qEnvironmentVariable("TOCKO_DATA_DIR");
    if (!configured.isEmpty()) return configured;
    return dataRootBeside(QCoreApplication::applicationDirPath());
}

QString dataRootBeside(const QString& programFolder) {
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/tocko-tap"));
    if (QFileInfo(installed + QStringLiteral("/assets")).isDir()) return installed;
    return programFolder + QStringLiteral("/data");
}

}  // namespace tocko
