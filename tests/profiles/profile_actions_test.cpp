// The profile operations against a home state and dialogs made for the test.

#include "app/profiles/profile_actions.h"
#include "app/profiles/profile_operations.h"

#include <gtest/gtest.h>

#include <deque>

namespace tocko {
namespace {

class RecordingHost : public ProfileHost {
public:
    RecordingHost() : packs_(builtInPacks().begin(), builtInPacks().end()) {}

    const TockoSettings& settings() const override { return settings_; }
    std::span<const SoundPackPtr> packs() const override { return packs_; }
    void changeSettingsWithoutSaving(const Change& change) override { change(settings_); }
    void changeSettingsAndSave(const Change& change) override {
        change(settings_);
        syncActiveProfile(settings_, *packs_.at(settings_.selected));
        ++debouncedWrites;
    }
    void persistSettings() override { ++immediateWrites; }
    void profileApplied() override { ++applied; }
    bool isOnScreen() const override { return onScreen; }

    // A change made through the screens (a slider, a pack selection).
    void userChanges(const Change& change) { changeSettingsAndSave(change); }
    const TockoProfile& profile(int index) const { return settings_.profiles.at(index); }

    TockoSettings settings_;
    std::vector<SoundPackPtr> packs_;
    int debouncedWrites = 0;
    int immediateWrites = 0;
    int applied = 0;
    bool onScreen = true;
};

// Answers each dialog with the next prepared answer; dismissed when none is left.
class ScriptedDialogs : public ProfileDialogs {
public:
    QCoro::Task<std::optional<QString>> askProfileName(QString title, QString initialText) override {
        asked.push_back(title + "|" + initialText);
        co_return next(names);
    }
    QCoro::Task<std::optional<std::uint32_t>> askProfileColor(std::uint32_t current) override {
        asked.push_back(QString("color|%1").arg(current, 8, 16));
        co_return next(colors);
    }
    QCoro::Task<bool> confirmDuplicate(TockoProfile profile) override {
        asked.push_back("duplicate|" + profile.name);
        co_return next(confirmations).value_or(false);
    }
    QCoro::Task<bool> confirmDelete(TockoProfile profile) override {
        asked.push_back("delete|" + profile.name);
        co_return next(confirmations).value_or(false);
    }

    std::deque<std::optional<QString>> names;
    std::deque<std::optional<std::uint32_t>> colors;
    std::deque<std::optional<bool>> confirmations;
    QStringList asked;
    std::function<void()> whileOpen;

private:
    template <typename T>
    std::optional<T> next(std::deque<std::optional<T>>& answers) {
        if (whileOpen) whileOpen();
        if (answers.empty()) return std::nullopt;
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class ProfileActionsTest : public ::testing::Test {
protected:
    void run(QCoro::Task<void> task) { ASSERT_TRUE(task.isReady()); }
    void openStudio() { actions.openStudio(); }
    void create(const QString& name) {
        dialogs.names.push_back(name);
        run(actions.createProfile());
    }

    RecordingHost host;
    ScriptedDialogs dialogs;
    ProfileActions actions{host, dialogs};
};

TEST_F(ProfileActionsTest, FirstStudioVisitCreatesMyProfileFromTheDefaultsOnce) {
    openStudio();
    ASSERT_EQ(host.settings().profiles.size(), 1);
    const TockoProfile& first = host.profile(0);
    EXPECT_TRUE(first.id.startsWith("profile-"));
    EXPECT_EQ(first.name, "My Profile");
    EXPECT_EQ(first.packId, "akko-piano-pro");
    EXPECT_EQ(first.tuning.volume, 0.55);
    EXPECT_EQ(first.tuning.toneX, 0.72);
    EXPECT_EQ(first.tuning.toneY, 0.22);
    EXPECT_TRUE(first.tuning.spatial);
    EXPECT_TRUE(first.tuning.variation);
    EXPECT_EQ(first.tuning.pitchVariation, 0.28);
    EXPECT_TRUE(first.tuning.pitchVariationEnabled);
    EXPECT_EQ(first.color, 0xFFDED9CFu);
    EXPECT_EQ(host.settings().activeProfileId, first.id);
    EXPECT_TRUE(host.settings().studioInitialized);
    EXPECT_EQ(host.immediateWrites, 1);

    openStudio();
    EXPECT_EQ(host.settings().profiles.size(), 1);
    EXPECT_EQ(host.immediateWrites, 1);
}

TEST_F(ProfileActionsTest, ChangesAreNotFollowedBeforeTheFirstVisit) {
    host.settings_.profiles = {profileSnapshot(host.settings(), *builtInPacks()[0], "profile-1", "Stored")};
    host.settings_.activeProfileId = "profile-1";
    host.userChanges([](TockoSettings& s) { s.tuning.volume = 0.9; });
    EXPECT_EQ(host.profile(0).tuning.volume, 0.55);
}

TEST_F(ProfileActionsTest, ActiveProfileFollowsAndSwitchingBackRestoresTheSetUp) {
    openStudio();
    host.userChanges([](TockoSettings& s) { s.tuning.volume = 0.8; });
    EXPECT_EQ(host.profile(0).tuning.volume, 0.8);

    create("Second");
    ASSERT_EQ(host.settings().profiles.size(), 2);
    EXPECT_EQ(host.settings().activeProfileId, host.profile(1).id);
    host.userChanges([](TockoSettings& s) { s.selected = 3, s.tuning.volume = 0.2; });
    EXPECT_EQ(host.profile(1).packId, "gateron-turquoise-tealios");
    EXPECT_EQ(host.profile(0).packId, "akko-piano-pro");

    const int writes = host.immediateWrites;
    actions.activateProfile(host.profile(0));
    EXPECT_EQ(host.settings().selected, 12);
    EXPECT_EQ(host.settings().tuning.volume, 0.8);
    EXPECT_EQ(host.settings().activeProfileId, host.profile(0).id);
    EXPECT_EQ(host.applied, 1);
    EXPECT_EQ(host.immediateWrites, writes + 1);
}

TEST_F(ProfileActionsTest, CreateAsksWithTheNewProfileDialogAndTrimsTheName) {
    openStudio();
    create("  Gaming  ");
    EXPECT_EQ(dialogs.asked, QStringList({"New profile|New Profile"}));
    EXPECT_EQ(host.profile(1).name, "Gaming");
    EXPECT_NE(host.profile(1).id, host.profile(0).id);
    EXPECT_EQ(host.debouncedWrites, 1);
}

TEST_F(ProfileActionsTest, RenameReplacesOnlyTheNameAndKeepsTheActiveProfile) {
    openStudio();
    create("Work");
    const TockoProfile first = host.profile(0);
    dialogs.names = {QString("  Home  ")};
    run(actions.renameProfile(first));
    EXPECT_EQ(dialogs.asked.last(), "Rename profile|My Profile");
    EXPECT_EQ(host.profile(0), first.copyWith(std::nullopt, QString("Home")));
    EXPECT_EQ(host.settings().activeProfileId, host.profile(1).id);
}

TEST_F(ProfileActionsTest, DismissedOrBlankAnswersAndALeftScreenChangeNothing) {
    openStudio();
    const TockoSettings before = host.settings();
    dialogs.names = {std::nullopt, QString("   ")};
    run(actions.createProfile());
    run(actions.renameProfile(host.profile(0)));
    run(actions.changeProfileColor(host.profile(0)));
    dialogs.confirmations = {false};
    run(actions.deleteProfile(host.profile(0)));

    dialogs.whileOpen = [this] { host.onScreen = false; };
    dialogs.names = {QString("Late")};
    dialogs.colors = {0xFF252832u};
    dialogs.confirmations = {true};
    run(actions.createProfile());
    run(actions.changeProfileColor(host.profile(0)));
    run(actions.duplicateProfile(host.profile(0)));
    EXPECT_EQ(host.settings(), before);
    EXPECT_EQ(host.immediateWrites, 1);
    EXPECT_EQ(host.debouncedWrites, 0);
}

TEST_F(ProfileActionsTest, ColourChangeWritesAtOnceWithoutFollowing) {
    openStudio();
    host.settings_.tuning.volume = 0.1;  // a live change the profile has not followed yet
    dialogs.colors = {0xFFD96565u};
    run(actions.changeProfileColor(host.profile(0)));
    EXPECT_EQ(dialogs.asked.last(), "color|ffded9cf");
    EXPECT_EQ(host.profile(0).color, 0xFFD96565u);
    EXPECT_EQ(host.profile(0).tuning.volume, 0.55);
    EXPECT_EQ(host.immediateWrites, 2);
}

TEST_F(ProfileActionsTest, DuplicateOfAnInactiveProfileBecomesActiveWithItsSettings) {
    openStudio();
    create("Work");
    host.userChanges([](TockoSettings& s) { s.selected = 3, s.tuning.toneX = 0.1; });
    create("Home");
    host.userChanges([](TockoSettings& s) { s.selected = 0, s.tuning.toneX = 0.5; });
    const TockoProfile work = host.profile(1);
    const TockoProfile home = host.profile(2);
    ASSERT_EQ(work.packId, "gateron-turquoise-tealios");

    dialogs.confirmations = {true};
    run(actions.duplicateProfile(work));
    ASSERT_EQ(host.settings().profiles.size(), 4);
    const TockoProfile copy = host.profile(3);
    EXPECT_EQ(dialogs.asked.last(), "duplicate|Work");
    EXPECT_EQ(copy, work.copyWith(copy.id, QString("Work Copy")));
    EXPECT_NE(copy.id, work.id);
    EXPECT_EQ(host.settings().activeProfileId, copy.id);
    EXPECT_EQ(host.settings().selected, 3);
    EXPECT_EQ(host.settings().tuning.toneX, 0.1);
    EXPECT_EQ(host.profile(2), home);
    EXPECT_EQ(host.immediateWrites, 2);
}

TEST_F(ProfileActionsTest, DeletingTheOnlyProfileLeavesAFreshActiveMyProfile) {
    openStudio();
    host.userChanges([](TockoSettings& s) { s.tuning.volume = 0.7; });
    const TockoProfile only = host.profile(0);
    dialogs.confirmations = {true};
    run(actions.deleteProfile(only));
    ASSERT_EQ(host.settings().profiles.size(), 1);
    EXPECT_EQ(host.profile(0).name, "My Profile");
    EXPECT_NE(host.profile(0).id, only.id);
    EXPECT_EQ(host.profile(0).tuning.volume, 0.7);
    EXPECT_EQ(host.settings().activeProfileId, host.profile(0).id);
}

TEST_F(ProfileActionsTest, DeletingAnInactiveProfileKeepsTheActiveOneAndTheLiveSettings) {
    openStudio();
    create("Second");
    host.userChanges([](TockoSettings& s) { s.tuning.volume = 0.3; });
    const TockoSettings before = host.settings();
    dialogs.confirmations = {true};
    run(actions.deleteProfile(host.profile(0)));
    ASSERT_EQ(host.settings().profiles.size(), 1);
    EXPECT_EQ(host.settings().activeProfileId, before.activeProfileId);
    EXPECT_EQ(host.settings().tuning.volume, 0.3);
    EXPECT_EQ(host.settings().selected, before.selected);
    EXPECT_EQ(host.applied, 1);
}

TEST_F(ProfileActionsTest, DeletingTheActiveProfileActivatesTheFirst) {
    openStudio();
    host.userChanges([](TockoSettings& s) { s.tuning.volume = 0.9; });
    create("Second");
    host.userChanges([](TockoSettings& s) { s.tuning.volume = 0.2; });
    dialogs.confirmations = {true};
    run(actions.deleteProfile(host.profile(1)));
    EXPECT_EQ(host.settings().activeProfileId, host.profile(0).id);
    EXPECT_EQ(host.settings().tuning.volume, 0.9);
}

TEST_F(ProfileActionsTest, DeletingWhenTheActiveIdNamesNoProfileStillRemovesIt) {
    host.settings_.studioInitialized = true;
    host.settings_.profiles = {profileSnapshot(host.settings(), *builtInPacks()[0], "profile-1", "A"),
                               profileSnapshot(host.settings(), *builtInPacks()[1], "profile-2", "B")};
    host.settings_.activeProfileId = "profile-404";
    dialogs.confirmations = {true};
    run(actions.deleteProfile(host.profile(0)));
    ASSERT_EQ(host.settings().profiles.size(), 1);
    EXPECT_EQ(host.settings().activeProfileId, "profile-2");
    EXPECT_EQ(host.settings().selected, 1);
}

TEST_F(ProfileActionsTest, ActivatingAProfileOfADeletedPackKeepsTheSelection) {
    openStudio();
    TockoProfile orphan = host.profile(0).copyWith(QString("profile-x"));
    orphan.packId = "deleted-custom-pack";
    orphan.tuning.volume = 0.33;
    host.userChanges([](TockoSettings& s) { s.selected = 4; });
    actions.activateProfile(orphan);
    EXPECT_EQ(host.settings().selected, 4);
    EXPECT_EQ(host.settings().tuning.volume, 0.33);
    EXPECT_EQ(host.settings().activeProfileId, "profile-x");
}

TEST(ProfileIds, MicrosecondsSinceTheEpochAndNeverTaken) {
    const auto now = std::chrono::system_clock::time_point(std::chrono::microseconds(1700000000123456));
    EXPECT_EQ(newProfileId({}, now), "profile-1700000000123456");
    TockoProfile taken;
    taken.id = "profile-1700000000123456";
    EXPECT_EQ(newProfileId({taken}, now), "profile-1700000000123457");
}

}  // namespace
}  // namespace tocko
