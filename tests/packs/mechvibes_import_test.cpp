// Mechvibes-format packs turned into .tocko packs: every config shape from a folder and from a
// zip, and the hostile packs, which install nothing.

#include "app/packs/foreign/mechvibes_import.h"
#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_inspection.h"
#include "app/packs/pack_repository.h"
#include "tests/packs/mechvibes_fixture.h"
#include "tests/packs/mechvibes_refusals.h"
#include "tests/packs/pack_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tocko {
namespace {

// What Studio does with a chosen pack of this format.
SoundPackPtr importAndInstall(const LocalPackRepository& repository, const QString& source) {
    return repository.installArchive(importMechvibesPack(source).archive);
}

TEST(MechvibesImport, EveryShapeImportsFromAFolderAndFromAZipWithItsKeysAndReport) {
    for (const test::ForeignPackCase& pack : test::foreignPackCases()) {
        SCOPED_TRACE(pack.name);
        QTemporaryDir temp;
        const QString folder = pack.pack.writeFolder(temp, "folder");
        const QString sources[] = {folder, folder + "/config.json", pack.pack.writeZip(temp, "pack.zip", "inner/")};
        for (const QString& source : sources) {
            SCOPED_TRACE(source.toStdString());
            const ForeignPackImport result = importMechvibesPack(source);
            EXPECT_EQ(result.unmappedKeys, pack.unmapped);
            EXPECT_EQ(result.keyCount, int(pack.keys.size()));

            const PackInspection inspection = inspectPackArchive(result.archive);
            EXPECT_EQ(inspection.manifest["schemaVersion"], 2);
            EXPECT_EQ(inspection.manifest["name"], pack.pack.config["name"]);
            EXPECT_EQ(inspection.manifest["kind"], "IMPORTED / PER-KEY");
            EXPECT_EQ(inspection.manifest.value("author", ""), pack.pack.config.value("author", ""));

            LocalPackRepository repository(temp.filePath("packs-" + QFileInfo(source).fileName()));
            const SoundPackPtr installed = repository.installArchive(result.archive);
            EXPECT_EQ(installed->id, result.id);
            for (const test::KeyExpectation& key : pack.keys) {
                SCOPED_TRACE(key.position);
                const KeyClips* down = installed->keyClips(KeyPosition(key.position), sound::kDown);
                ASSERT_NE(down, nullptr);
                EXPECT_EQ(down->size(), key.down == std::vector<double>{0} ? 0 : qsizetype(key.down.size()));
            }
        }
    }
}

TEST(MechvibesImport, IdsAndLabelsComeFromTheConfigInTheFormPacksNeed) {
    QTemporaryDir temp;
    test::ForeignPack pack = test::foreignPackCases()[1].pack;
    pack.config["id"] = "Custom Sound Pack 1203000000067!";
    pack.config["name"] = "élan vital";
    const ForeignPackImport result = importMechvibesPack(pack.writeFolder(temp, "f"));
    EXPECT_EQ(result.id, "custom-sound-pack-1203000000067");
    const PackInspection inspection = inspectPackArchive(result.archive);
    EXPECT_EQ(inspection.manifest["key"], "ÉV");

    pack.config.erase("id");
    pack.config["name"] = "X";
    EXPECT_EQ(importMechvibesPack(pack.writeFolder(temp, "g")).id, "mechvibes-x");
}

TEST(MechvibesImport, HostilePacksAreRefusedWithTheirMessageAndInstallNothing) {
    QTemporaryDir temp;
    const LocalPackRepository repository(temp.filePath("packs"));
    for (const test::ForeignRefusal& refusal : test::foreignRefusals()) {
        SCOPED_TRACE(refusal.name);
        const QString archive = test::writeArchive(temp, refusal.archive(), QString(refusal.name) + ".zip");
        QString message = "(no refusal)";
        try {
            importAndInstall(repository, archive);
        } catch (const PackImportException& error) {
            message = error.message();
        }
        EXPECT_EQ(message.toStdString(), refusal.message.toStdString());
    }
    EXPECT_TRUE(repository.load().isEmpty());
    EXPECT_TRUE(QDir(temp.filePath("packs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A folder pack whose file is a link to something outside it is as unsafe as "../".
TEST(MechvibesImport, ALinkOutOfTheFolderIsAnUnsafePath) {
    QTemporaryDir temp;
    test::ForeignPack pack = test::foreignPackCases()[1].pack;
    pack.files.remove("q.wav");
    const QString folder = pack.writeFolder(temp, "linked");
    QFile outside(temp.filePath("outside.wav"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(test::encodedTones(test::Codec::wav, {{600, 100}}));
    outside.close();
    ASSERT_TRUE(QFile::link(outside.fileName(), folder + "/q.wav"));
    try {
        importMechvibesPack(folder);
        FAIL() << "imported";
    } catch (const PackImportException& error) {
        EXPECT_EQ(error.message(), "The pack contains an unsafe path.");
    }
}

}  // namespace
}  // namespace tocko
