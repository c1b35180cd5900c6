// Every refusal of an import, each with its exact message, and the guarantee that a refused
// archive leaves nothing in the packs folder.

#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_repository.h"
#include "tests/packs/pack_fixture.h"
#include "tests/packs/pack_refusals.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tocko {
namespace {

using test::ArchiveBuilder;
using test::Refusal;
using Json = nlohmann::ordered_json;

class PackRefusalTest : public ::testing::TestWithParam<Refusal> {
protected:
    QTemporaryDir temp;
};

TEST_P(PackRefusalTest, RefusesWithItsMessageAndWritesNothing) {
    const QString packs = temp.filePath("packs");
    const LocalPackRepository repository(packs);
    const QString path = test::writeArchive(temp, GetParam().archive());
    try {
        repository.install(path);
        FAIL() << "installed";
    } catch (const PackImportException& error) {
        EXPECT_EQ(error.message().toStdString(), GetParam().message.toStdString());
    }
    EXPECT_TRUE(QDir(packs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFile::exists(temp.filePath("x.txt")));
    EXPECT_FALSE(QFile::exists("/tmp/tocko-x.txt"));
}

INSTANTIATE_TEST_SUITE_P(Archives, PackRefusalTest, ::testing::ValuesIn(test::refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PackInstallRefusal, MissingArchiveFile) {
    QTemporaryDir temp;
    const LocalPackRepository repository(temp.filePath("packs"));
    try {
        repository.install(temp.filePath("gone.tocko"));
        FAIL() << "installed";
    } catch (const PackImportException& error) {
        EXPECT_EQ(error.message(), "The selected pack no longer exists.");
    }
}

TEST(PackInstallRefusal, SecondInstallOfTheSameIdLeavesTheFirstUntouched) {
    QTemporaryDir temp;
    const LocalPackRepository repository(temp.filePath("packs"));
    const QString first = test::writeArchive(temp, ArchiveBuilder().pack(test::validManifest()).bytes(), "one.tocko");
    repository.install(first);
    const QStringList before = test::filesBelow(temp.filePath("packs"));

    Json other = test::validManifest();
    other["name"] = "Another";
    const QString second = test::writeArchive(
        temp, ArchiveBuilder().pack(other).file("extra.txt", "new").bytes(), "two.tocko");
    try {
        repository.install(second);
        FAIL() << "installed";
    } catch (const PackImportException& error) {
        EXPECT_EQ(error.message(), "A pack with the ID “test-pack” is installed.");
    }
    EXPECT_EQ(test::filesBelow(temp.filePath("packs")), before);
    EXPECT_EQ(repository.load().at(0)->name, "Test Pack");
}

}  // namespace
}  // namespace tocko
