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
        "Imported 3 of 4 packs. “board.zip”: imported; Keys without a place on this keyboard (they play the "
        "category sounds): 3737 “broken.zip”: The sound file “nothere.wav” is missing. “code-names”: imported; "
        "Keys without a place on this keyboard (they play the category sounds): Fn “studio-pack.tocko”: imported."});
    EXPECT_EQ(customRowIds().size(), 3);
    ASSERT_EQ(home->packs().size(), 24);
    EXPECT_EQ(home->packs()[21]->kind, "IMPORTED / PER-KEY");
    EXPECT_FALSE(home->packs()[21]->keySounds.isEmpty());
    EXPECT_EQ(home->selectedIndex(), 23);
}

TEST_F(StudioTest, ASingleImportedPackSaysWhichKeysPlayTheCategorySounds) {
    importThroughButton(test::foreignPackCases()[3].pack.writeZip(folder, "mp3.zip"));
    EXPECT_EQ(notices, QStringList{"Imported “Second Multi”. Keys without a place on this keyboard (they play the "
                                   "category sounds): 61010"});
    importThroughButton(test::foreignPackCases()[1].pack.writeZip(folder, "wav.zip"));
    EXPECT_EQ(notices.size(), 1) << "a pack with every key placed needs no notice";
    EXPECT_EQ(home->packs().size(), 23);
}

}  // namespace
}  // namespace tocko::testing
