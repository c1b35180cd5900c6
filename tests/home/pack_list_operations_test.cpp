// The studio's changes to the pack list: an imported pack appended and selected, an edited record
// put in place, a deleted pack removed with the selection kept on its pack or sent back to the
// default pack (see home_fixture.h for what runs underneath).

#include "home/home_fixture.h"
#include "services/qt_printers.h"

#include <QCoroTask>

#include <gtest/gtest.h>

namespace tocko::testing {
namespace {

constexpr int kPiano = kDefaultPackIndex;  // "akko-piano-pro"
constexpr int kFirstCustom = 21;

class PackListOperationsTest : public HomeStateTest {
protected:
    // Three custom packs at 21, 22, 23 ("a-pack", "b-pack", "c-pack"), the studio opened.
    void startWithCustomPacks() {
        for (const char* id : {"a-pack", "b-pack", "c-pack"})
            installCustomPack(QString::fromLatin1(id), QString::fromLatin1(id).toUpper());
        start();
        runUntil([&] { return home->packs().size() == 24; });
        waitForStart();
        home->openStudio();
    }

    void select(int position) {
        home->changeSettingsWithoutSaving([&](TockoSettings& s) { s.selected = position; });
        home->syncActiveProfile();
        rebuilds.clear();
    }

    QStringList ids() const {
        QStringList ids;
        for (int i = kFirstCustom; i < home->packs().size(); ++i) ids << home->packs()[i]->id;
        return ids;
    }
};

TEST_F(PackListOperationsTest, RemovingKeepsTheSamePackSelectedOrFallsBackToTheDefault) {
    const struct {
        const char* what;
        int selected;
        const char* removed;
        QString selectedAfter;
    } rows[] = {
        {"the selected pack", 22, "b-pack", "akko-piano-pro"},
        {"the last pack while selected", 23, "c-pack", "akko-piano-pro"},
        {"a pack before the selected one", 23, "a-pack", "c-pack"},
        {"a pack after the selected one", 21, "c-pack", "a-pack"},
        {"a custom pack while a built-in one is selected", 5, "b-pack", builtInPacks()[5]->id},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (home) stop();
        for (const char* id : {"a-pack", "b-pack", "c-pack"})
            QDir(LocalPackRepository::defaultPacksFolder() + u'/' + QString::fromLatin1(id)).removeRecursively();
        startWithCustomPacks();
        select(row.selected);

        ASSERT_TRUE(home->removePack(QString::fromLatin1(row.removed)));
        EXPECT_EQ(home->packs().size(), 23);
        EXPECT_FALSE(ids().contains(QString::fromLatin1(row.removed)));
        EXPECT_EQ(home->selectedPack()->id, row.selectedAfter);
        EXPECT_EQ(rebuilds.size(), 1u) << "one state change";
        const TockoProfile& active = home->settings().profiles.front();
        EXPECT_EQ(active.packId, row.selectedAfter) << "the active profile follows";
    }
}

TEST_F(PackListOperationsTest, AnotherProfileKeepsTheIdOfARemovedPack) {
    startWithCustomPacks();
    select(22);
    TockoProfile other = home->profileSnapshot(QStringLiteral("profile-2"), QStringLiteral("Other"));
    home->changeSettingsWithoutSaving([&](TockoSettings& s) { s.profiles.append(other); });
    select(kPiano);

    ASSERT_TRUE(home->removePack(QStringLiteral("b-pack")));
    EXPECT_EQ(home->settings().profiles[1].packId, QStringLiteral("b-pack"));
    EXPECT_EQ(home->selectedIndex(), kPiano);
}

TEST_F(PackListOperationsTest, AnUnknownIdChangesNothing) {
    startWithCustomPacks();
    select(22);
    EXPECT_FALSE(home->removePack(QStringLiteral("no-such-pack")));
    SoundPack unknown;
    unknown.id = QStringLiteral("no-such-pack");
    EXPECT_FALSE(home->replacePack(std::make_shared<const SoundPack>(unknown)));
    EXPECT_EQ(ids(), (QStringList{"a-pack", "b-pack", "c-pack"}));
    EXPECT_EQ(home->selectedIndex(), 22);
    EXPECT_TRUE(rebuilds.empty());
}

TEST_F(PackListOperationsTest, AnEditedRecordTakesTheOldOnesPlaceAndTheSelectionStays) {
    startWithCustomPacks();
    select(22);
    const QList<TockoProfile> profilesBefore = home->settings().profiles;
    SoundPack edited = *home->packs()[22];
    edited.name = QStringLiteral("Renamed");
    edited.key = QStringLiteral("RN");

    ASSERT_TRUE(home->replacePack(std::make_shared<const SoundPack>(edited)));
    EXPECT_EQ(home->packs()[22]->name, QStringLiteral("Renamed"));
    EXPECT_EQ(home->selectedPack()->key, QStringLiteral("RN"));
    EXPECT_EQ(ids(), (QStringList{"a-pack", "b-pack", "c-pack"}));
    EXPECT_EQ(rebuilds.size(), 1u);
    EXPECT_EQ(home->settings().profiles, profilesBefore) << "profiles refer to packs by id";
}

TEST_F(PackListOperationsTest, AnAppendedPackGoesLastAndItsSelectionPlaysThePreview) {
    startWithCustomPacks();
    select(kPiano);
    voicesPlayed();
    installCustomPack(QStringLiteral("new-pack"), QStringLiteral("Zz New"));
    SoundPackPtr imported;
    for (const SoundPackPtr& pack : LocalPackRepository(LocalPackRepository::defaultPacksFolder()).load())
        if (pack->id == QStringLiteral("new-pack")) imported = pack;
    ASSERT_TRUE(imported);

    home->appendPack(imported);
    EXPECT_EQ(rebuilds, (std::vector<std::pair<int, int>>{{25, kPiano}})) << "one change, selection untouched";
    QCoro::waitFor(home->selectSoundPack(24));
    EXPECT_EQ(home->selectedPack(), imported);
    EXPECT_EQ(home->settings().profiles.front().packId, QStringLiteral("new-pack"));
    EXPECT_EQ(voicesPlayed(), 2) << "the preview keystroke";
}

}  // namespace
}  // namespace tocko::testing
