// Studio's import of Mechvibes-format packs: one or several at once, each outcome named, one bad
// pack never hiding the others, and the hostile packs refused as tocko-pack refuses them.

#include "tests/packs/mechvibes_fixture.h"
#include "tests/packs/mechvibes_refusals.h"
#include "tests/packs/pack_fixture.h"
#include "tests/ui/sections/studio/studio_fixture.h"

#include <QDir>

namespace tocko::testing {
namespace {

TEST_F(StudioTest, AHostileMechvibesPackShowsTheToolsMessageAndInstallsNothing) {
    for (const test::ForeignRefusal& refusal : test::foreignRefusals()) {
        SCOPED_TRACE(refusal.name);
        notices.clear();
        importThroughButton(test::writeArchive(folder, refusal.archive(), QString(refusal.name) + ".zip"));
        EXPECT_EQ(notices, QStringList{refusal.message});
        EXPECT_EQ(home->packs().size(), 21);
    }
    EXPECT_TRUE(customRowIds().isEmpty());
    EXPECT_TRUE(QDir(folder.filePath("packs")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(StudioTest, SeveralPacksAtOnceReportEachOutcomeAndKeepTheGoodOnes) {
    const std::vector<test::ForeignPackCase> packs = test::foreignPackCases();
    const QString good = packs[0].pack.writeZip(folder, "board.zip");
    const QString bad = test::writeArchive(folder, test::foreignRefusals()[2].archive(), "broken.zip");
    const QString alsoGood = packs[4].pack.writeFolder(folder, "code-names") + "/config.json";
    importThroughButton(QStringList{good, bad, alsoGood, archive("studio-pack", "Studio Pack")});

    EXPECT_EQ(notices, QStringList{
        "Imported 3 of 4 packs. “board.zip”: imported; 6 keys with their own sound. Keys without a place on this "
        "keyboard (they play the category sounds): 3737 “broken.zip”: The sound file “nothere.wav” is missing. "
        "“code-names”: imported; 3 keys with their own sound. Keys without a place on this keyboard (they play the "
        "category sounds): Fn “studio-pack.tocko”: imported."});
    EXPECT_EQ(customRowIds().size(), 3);
    ASSERT_EQ(home->packs().size(), 24);
    EXPECT_EQ(home->packs()[21]->kind, "IMPORTED / PER-KEY");
    EXPECT_FALSE(home->packs()[21]->keySounds.isEmpty());
    EXPECT_EQ(home->selectedIndex(), 23);
}

TEST_F(StudioTest, AnImportedPackShowsTheImportsReport) {
    const std::vector<test::ForeignPackCase> packs = test::foreignPackCases();
    importThroughButton(packs[6].pack.writeZip(folder, "generic.zip"));
    EXPECT_EQ(notices, QStringList{"Imported “Generic Board”. 3 keys with their own sound, 114 with the pack's generic "
                                   "sound. Files missing from the pack: “press/BACKSPACE.wav” (key 14 plays the "
                                   "generic sound)."});
    importThroughButton(packs[1].pack.writeZip(folder, "wav.zip"));
    EXPECT_EQ(notices.size(), 2);
    EXPECT_EQ(notices.back(), "Imported “Multi Wav”. 4 keys with their own sound.");
    EXPECT_EQ(home->packs().size(), 23);
}

// A copy of an installed pack that kept its id is a pack of its own; the same pack again is not.
TEST_F(StudioTest, ACopyOfAnInstalledPackWithItsIdImportsBesideIt) {
    const test::ForeignPack first = test::foreignPackCases()[1].pack;
    test::ForeignPack copy = first;
    copy.config["name"] = "Multi Wav Copy";
    copy.files["a.wav"] = test::encodedTones(test::Codec::wav, {{440, 150}});
    importThroughButton(QStringList{first.writeZip(folder, "first.zip"), copy.writeZip(folder, "copy.zip")});
    ASSERT_EQ(customRowIds().size(), 2);
    EXPECT_EQ(home->packs().size(), 23);

    notices.clear();
    importThroughButton(copy.writeFolder(folder, "copy-again"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("A pack with the ID “multi-wav-copy-")) << notices[0].toStdString();
    EXPECT_EQ(home->packs().size(), 23);
}

}  // namespace
}  // namespace tocko::testing
