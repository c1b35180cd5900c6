// Mechvibes-format packs turned into .tocko packs: every config shape from a folder and from a
// zip, and the hostile packs, which install nothing.

#include "app/catalog/key_positions.h"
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

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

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
            EXPECT_EQ(importReport(result), pack.report);

            const PackInspection inspection = inspectPackArchive(result.archive);
            EXPECT_EQ(inspection.manifest["schemaVersion"], 2);
            EXPECT_EQ(inspection.manifest["name"], pack.pack.config["name"]);
            EXPECT_EQ(inspection.manifest["kind"], "IMPORTED / PER-KEY");
            EXPECT_EQ(inspection.manifest.value("author", ""), pack.pack.config.value("author", ""));

            LocalPackRepository repository(temp.filePath("packs-" + QFileInfo(source).fileName()));
            const SoundPackPtr installed = repository.installArchive(result.archive);
            EXPECT_EQ(installed->id, result.id);
            const auto count = [](const std::vector<double>& heard) {
                return heard == std::vector<double>{0} ? 0 : qsizetype(heard.size());
            };
            for (const test::KeyExpectation& key : pack.keys) {
                SCOPED_TRACE(key.position);
                const KeyClips* down = installed->keyClips(KeyPosition(key.position), sound::kDown);
                ASSERT_NE(down, nullptr);
                EXPECT_EQ(down->size(), count(key.down));
                // A release the pack does not give plays the category's, which is silent then.
                const KeyClips* up = installed->keyClips(KeyPosition(key.position), sound::kUp);
                EXPECT_EQ(up ? up->size() : 0, count(key.up));
            }
        }
    }
}

const test::ForeignPackCase& caseNamed(const std::vector<test::ForeignPackCase>& cases, std::string_view name) {
    return *std::find_if(cases.begin(), cases.end(), [&](const test::ForeignPackCase& pack) { return pack.name == name; });
}

TEST(MechvibesImport, AGenericRangeGivesEveryKeyOfTheBoardAPressAndAReleaseEachKeyItsOwnFile) {
    QTemporaryDir temp;
    const std::vector<test::ForeignPackCase> cases = test::foreignPackCases();
    const test::ForeignPack& pack = caseNamed(cases, "v2_multi_generic_wav").pack;
    const LocalPackRepository repository(temp.filePath("packs"));
    const ForeignPackImport result = importMechvibesPack(pack.writeFolder(temp, "generic"));
    const SoundPackPtr installed = repository.installArchive(result.archive);

    std::set<std::pair<QString, double>> letterPresses;
    for (const KeyPosition position : uiohookKeyPositions()) {
        SCOPED_TRACE(position);
        const KeyClips* down = installed->keyClips(position, sound::kDown);
        const KeyClips* up = installed->keyClips(position, sound::kUp);
        ASSERT_NE(down, nullptr);
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(down->size(), position == 0x1B ? 0 : 1) << "one file a key, Escape silent";
        EXPECT_EQ(up->size(), 1);
        if (position >= 'A' && position <= 'Z') letterPresses.insert({down->front().path, down->front().startMs});
    }
    EXPECT_EQ(letterPresses.size(), 3u) << "the letters share out the three files of the range";
    EXPECT_EQ(importMechvibesPack(pack.writeZip(temp, "generic.zip")).archive, result.archive)
        << "each key keeps its file on every import";
}

TEST(MechvibesImport, AMissingFileLeavesItsKeyToTheGenericOrCategorySoundAndIsReported) {
    struct Case {
        const char* name;
        nlohmann::ordered_json defines;
        std::optional<qsizetype> qPresses;  // none: Q plays its category sound
        QString reported;
    };
    const QByteArray tone = test::encodedTones(test::Codec::wav, {{600, 100}});
    const Case cases[] = {
        {"no_generic_sound", {{"16", "nothere.wav"}, {"25", "p.wav"}}, std::nullopt,
         "Files missing from the pack: “nothere.wav” (key 16 plays its category sound)."},
        {"part_of_a_range", {{"16", "p{1-3}.wav"}, {"25", "p.wav"}}, 2,
         "Files missing from the pack: “p3.wav” (key 16 plays the other files of its range)."},
        {"a_release", {{"16", "p.wav"}, {"16-up", "up.wav"}, {"25", "p.wav"}}, 1,
         "Files missing from the pack: “up.wav” (key 16-up plays its category sound)."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QTemporaryDir temp;
        const test::ForeignPack pack{{{"id", "holes"}, {"name", "Holes"}, {"key_define_type", "multi"}, {"defines", row.defines}},
                                     {{"p.wav", tone}, {"p1.wav", tone}, {"p2.wav", tone}}};
        const ForeignPackImport result = importMechvibesPack(pack.writeZip(temp, "holes.zip"));
        EXPECT_EQ(importReport(result).value(1), row.reported);
        const SoundPackPtr installed = LocalPackRepository(temp.filePath("packs")).installArchive(result.archive);
        const KeyClips* q = installed->keyClips(0x51, sound::kDown);
        EXPECT_EQ(q ? std::optional(q->size()) : std::nullopt, row.qPresses);
        EXPECT_EQ(installed->keyClips(0x51, sound::kUp), nullptr);
    }
}

TEST(MechvibesImport, TwoPacksOfOneIdInstallSideBySideAndAReimportIsTheSamePack) {
    QTemporaryDir temp;
    const LocalPackRepository repository(temp.filePath("packs"));
    const test::ForeignPack first = test::foreignPackCases()[1].pack;  // id "multi-wav"
    test::ForeignPack copy = first;                                     // same id, a sound of its own
    copy.config["name"] = "Multi Wav Remix";
    copy.files["q.wav"] = test::encodedTones(test::Codec::wav, {{440, 150}});

    const SoundPackPtr original = importAndInstall(repository, first.writeFolder(temp, "first"));
    const SoundPackPtr remix = importAndInstall(repository, copy.writeZip(temp, "copy.zip"));
    EXPECT_EQ(original->id, "multi-wav");
    EXPECT_TRUE(remix->id.startsWith("multi-wav-remix-")) << remix->id.toStdString();
    const QList<SoundPackPtr> listed = repository.load();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0]->id, original->id);
    EXPECT_EQ(listed[1]->id, remix->id);
    EXPECT_EQ(listed[1]->name, "Multi Wav Remix");
    EXPECT_FALSE(listed[1]->keySounds.isEmpty());

    // The same packs again, from another form of the same files: each is the pack installed.
    for (const auto& [source, id] : {std::pair{first.writeZip(temp, "first.zip"), original->id},
                                     std::pair{copy.writeFolder(temp, "copy"), remix->id}}) {
        QString message;
        try {
            importAndInstall(repository, source);
        } catch (const PackImportException& error) {
            message = error.message();
        }
        EXPECT_EQ(message, "A pack with the ID “" + id + "” is installed.");
    }
    EXPECT_EQ(repository.load().size(), 2);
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
