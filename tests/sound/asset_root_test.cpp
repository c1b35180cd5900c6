#include "app/sound/asset_root.h"

#include "sound/sound_fixture.h"
#include "tests/qt_application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace tocko {
namespace {

TEST(AssetRootTest, EnvironmentOverridesTheFolderBesideTheExecutable) {
    tocko::testing::qtApplication();
    const QByteArray saved = qgetenv("TOCKO_DATA_DIR");
    qputenv("TOCKO_DATA_DIR", "/srv/tocko-data");
    EXPECT_EQ(assetDataRoot(), QStringLiteral("/srv/tocko-data"));
    qunsetenv("TOCKO_DATA_DIR");
    EXPECT_EQ(assetDataRoot(), dataRootBeside(QCoreApplication::applicationDirPath()));
    qputenv("TOCKO_DATA_DIR", "");
    EXPECT_EQ(assetDataRoot(), dataRootBeside(QCoreApplication::applicationDirPath()));
    qputenv("TOCKO_DATA_DIR", saved);
}

// The same lookup serves an installed prefix, an unpacked package and the build folder.
TEST(AssetRootTest, FindsTheRecordingsFromTheProgramFolder) {
    struct Case {
        const char* name;
        QStringList folders;  // made below the temporary root
        const char* programFolder;
        const char* expected;
    };
    const Case cases[] = {
        {"installed prefix", {"usr/bin", "usr/share/tocko-tap/assets"}, "usr/bin", "usr/share/tocko-tap"},
        {"build folder", {"build/bin/data/assets"}, "build/bin", "build/bin/data"},
        // A share/tocko-tap without recordings belongs to something else: the build layout holds.
        {"empty share folder", {"opt/bin", "opt/share/tocko-tap"}, "opt/bin", "opt/bin/data"},
        {"nothing there yet", {"x/bin"}, "x/bin", "x/bin/data"},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        for (const QString& folder : c.folders) ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        EXPECT_EQ(dataRootBeside(root.filePath(c.programFolder)), root.filePath(c.expected)) << c.name;
    }
}

}  // namespace
}  // namespace tocko
