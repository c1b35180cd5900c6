#include "app/sound/asset_root.h"

#include <QCoreApplication>

namespace tocko {

QString assetDataRoot() {
    const QString configured = qEnvironmentVariable("TOCKO_DATA_DIR");
    if (!configured.isEmpty()) return configured;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data");
}

}  // namespace tocko
