#include "app/sound/asset_root.h"

#include "sound/sound_fixture.h"
#include "tests/qt_application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace tocko {
namespace {

TEST(AssetRootTest, EnvironmentOverridesTheFolderBesideTheExecutable) {
    tocko::testing::qtApplication();
    const QByteArray saved = qgetenv("TOCKO_DATA_DIR");
    qputenv("TOCKO_DATA_DIR", "/srv/tocko-data");
    EXPECT_EQ(assetDataRoot(), QStringLiteral("/srv/tocko-data"));
    qunsetenv("TOCKO_DATA_DIR");
    EXPECT_EQ(assetDataRoot(), QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    qputenv("TOCKO_DATA_DIR", "");
    EXPECT_EQ(assetDataRoot(), QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    qputenv("TOCKO_DATA_DIR", saved);
}

}  // namespace
}  // namespace tocko
