// The home state's start, pack selection, toggles and end, against the real engine, channel and
// store (see home_fixture.h).

#include "home/home_fixture.h"
#include "channel/window_protocol.h"
#include "services/qt_printers.h"

#include <QCoroTask>

#include <gtest/gtest.h>

namespace tocko::testing {
namespace {

using namespace std::chrono_literals;
namespace protocol = channel::window;

constexpr int kCream = 0;      // "novelkeys-cream": recordings written by the fixture
constexpr int kInkBlack = 1;   // "gateron-ink-black": no recordings unless a test writes them
constexpr int kPiano = kDefaultPackIndex;  // "akko-piano-pro": recordings written by the fixture

SettingsDocument storedDocument(std::initializer_list<std::pair<const char*, SettingsDocument>> members) {
    SettingsDocument document = {{"settingsVersion", 4}};
    for (const auto& [key, value] : members) document[key] = value;
    return document;
}

TEST_F(HomeStateTest, StartAppliesTheStoredSettingsThenSyncsTheHostThenPreloadsThenChecks) {
    storeSettings(storedDocument({{"selectedPackId", "novelkeys-cream"},
                                  {"startOnStartup", true},
                                  {"enabled", false},
                                  {"mouse", true},
                                  {"toneX", 0.1},
                                  {"toneY", 0.9}}));
    hostRegistered = false;  // the registration was lost: the stored setting makes it again
    start();
    waitForStart();

    EXPECT_EQ(log, (std::vector<std::string>{"getStartOnStartup", "setStartOnStartup", "setGlobalInputEnabled",
                                             "setMouseHookEnabled", "setQuietRules", "setMuteShortcut",
                                             "update check with novelkeys-cream"}));
    EXPECT_EQ(hostCalls[1].argument, channel::Value(true));
    EXPECT_EQ(hostCalls[2].argument, channel::Value(false));
    EXPECT_EQ(hostCalls[3].argument, channel::Value(true));
    EXPECT_EQ(home->selectedIndex(), kCream);
    EXPECT_DOUBLE_EQ(home->soundEngine()->toneX(), 0.1);
    EXPECT_DOUBLE_EQ(home->soundEngine()->toneY(), 0.9);
    EXPECT_TRUE(notices.empty()) << "the silent check reports no update";
    EXPECT_FALSE(storedSettings()->contains("tuningProfiles")) << "the start itself writes nothing";
}

TEST_F(HomeStateTest, RegistrationThatMatchesIsLeftAloneAndARefusalEndsTheSyncQuietly) {
    const struct {
        bool registered;
        bool refuses;
        std::vector<std::string> hostLog;
    } rows[] = {
        {true, false, {"getStartOnStartup", "setGlobalInputEnabled", "setMouseHookEnabled", "setQuietRules", "setMuteShortcut"}},
        {false, true, {"getStartOnStartup", "setStartOnStartup"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.refuses ? "refused" : "matching");
        if (home) stop();
        log.clear();
        hostCalls.clear();
        notices.clear();
        hostRegistered = row.registered;
        hostRefusesStartup = row.refuses;
        const int checksBefore = updates.requests().size();
        start();
        runUntil([&] { return updates.requests().size() > checksBefore; });
        log.pop_back();  // the update check: the start goes on after a refusal
        EXPECT_EQ(log, row.hostLog);
        EXPECT_TRUE(notices.empty());
    }
}

// The stored pack no longer loads (its recordings are gone): the start says so once and the
// default pack takes its place, for this start and the next.
TEST_F(HomeStateTest, APackThatCannotLoadAtStartIsSaidOnceAndTheDefaultPlays) {
    storeSettings(storedDocument({{"selectedPackId", "gateron-ink-black"}}));
    start();
    waitForStart();
    ASSERT_TRUE(runUntil([&] { return home->selectedIndex() == kPiano; }));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, QStringLiteral("Could not load this sound pack."));
    EXPECT_EQ(home->soundEngine()->currentPackId(), builtInPacks()[kPiano]->id);
    ASSERT_TRUE(runUntil([&] {
        const auto stored = storedSettings();
        return stored && stored->value("selectedPackId", "") == "akko-piano-pro";
    }));

    stop();
    notices.clear();
    start();
    ASSERT_TRUE(runUntil([&] { return home->soundEngine()->currentPackId() == builtInPacks()[kPiano]->id; }));
    EXPECT_EQ(home->selectedIndex(), kPiano);
    EXPECT_TRUE(notices.empty());
}

// A machine whose audio output cannot be opened: the start goes on, and says once that no output
// opens; the sound engine keeps looking for one.
TEST_F(HomeStateTest, AStartWithoutAudioOutputSaysSoOnce) {
    const QByteArray savedDriver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "tocko-no-such-driver");
    audioOutput = TockoSoundEngine::Output::Device;
    start();
    waitForStart();
    runUntil([&] { return !notices.empty(); });
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, QStringLiteral("No sound device could be opened. TockoTap keeps trying and plays "
                                              "again as soon as one is connected."));
    EXPECT_FALSE(home->soundEngine()->failed());

    // Choosing another pack while the output is still missing: no second notice.
    QCoro::waitFor(home->selectSoundPack(kCream));
    runFor(600ms);
    EXPECT_EQ(notices.size(), 1u);
    stop();
    qputenv("SDL_AUDIODRIVER", savedDriver);
}

// The chosen output is kept by name while it is absent: the default plays meanwhile, one notice
// says so, and the document keeps the name.
TEST_F(HomeStateTest, AnAbsentChosenOutputIsKeptAndTheDefaultPlays) {
    const QByteArray savedDriver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "dummy");
    audioOutput = TockoSoundEngine::Output::Device;
    storeSettings(storedDocument({{"outputDevice", "Desk Speakers"}}));
    start();
    waitForStart();
    OutputFollower& output = *home->soundEngine()->output();
    runUntil([&] { return output.current().has_value() && !notices.empty(); });
    EXPECT_EQ(*output.current(), QString()) << "the system default plays";
    EXPECT_EQ(output.chosen(), QStringLiteral("Desk Speakers"));
    EXPECT_FALSE(output.chosenPresent());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, QStringLiteral("“Desk Speakers” is not connected. Sounds play on the system default "
                                              "until it is back."));

    // Choosing an output SDL lists moves the sound there and stores it.
    home->setOutputDevice(QStringLiteral("System audio output device"));
    runUntil([&] { return output.current() == QStringLiteral("System audio output device"); });
    stop();
    EXPECT_EQ((*storedSettings())["outputDevice"], "System audio output device");
    EXPECT_EQ(notices.size(), 1u);
    qputenv("SDL_AUDIODRIVER", savedDriver);
}

TEST_F(HomeStateTest, QuietRulesAndTheShortcutAreStoredAndSentAndTheHostsReportsFollow) {
    storeSettings(storedDocument({{"quietPrograms", SettingsDocument::array({"zoom"})}, {"muteShortcut", "Ctrl+Alt+Q"}}));
    start();
    waitForStart();
    ASSERT_EQ(callsNamed(protocol::kSetQuietRules), 1);
    const auto sent = [&](std::string_view method) {
        for (auto call = hostCalls.rbegin(); call != hostCalls.rend(); ++call)
            if (call->method == method) return call->argument;
        return channel::Value();
    };
    EXPECT_EQ(sent(protocol::kSetQuietRules),
              channel::Value(channel::Map{{"whileFullscreen", true}, {"programs", channel::List{"zoom"}},
                                          {"inPasswordFields", true}}));
    EXPECT_EQ(sent(protocol::kSetMuteShortcut), channel::Value("Ctrl+Alt+Q"));

    home->addQuietProgram("obs");
    home->addQuietProgram("obs");  // listed once
    home->removeQuietProgram("zoom");
    home->setQuietWhileFullscreen(false);
    runUntil([&] { return callsNamed(protocol::kSetQuietRules) == 4; });
    EXPECT_EQ(sent(protocol::kSetQuietRules),
              channel::Value(channel::Map{{"whileFullscreen", false}, {"programs", channel::List{"obs"}},
                                          {"inPasswordFields", true}}));
    home->setMuteShortcut("");
    runUntil([&] { return callsNamed(protocol::kSetMuteShortcut) == 2; });
    EXPECT_EQ(sent(protocol::kSetMuteShortcut), channel::Value(""));
    runUntil([&] { return storedSettings() && storedSettings()->value("muteShortcut", "x").empty(); });
    home->pauseMuteShortcut(true);
    runUntil([&] { return callsNamed(protocol::kPauseMuteShortcut) == 1; });
    EXPECT_EQ(sent(protocol::kPauseMuteShortcut), channel::Value(true));
    EXPECT_EQ((*storedSettings())["quietPrograms"], SettingsDocument::array({"obs"}));
    EXPECT_EQ((*storedSettings())["quietWhileFullscreen"], false);

    // The shortcut switches the host first; the setting, the notice and the document follow.
    EXPECT_FALSE(home->handleWindowsEvent({std::string(protocol::kMuteShortcutToggled), false}));
    EXPECT_FALSE(home->settings().enabled);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().text, "Sounds off");
    home->handleWindowsEvent({std::string(protocol::kMuteShortcutToggled), true});
    EXPECT_EQ(notices.back().text, "Sounds on");
    runUntil([&] { return storedSettings() && storedSettings()->value("enabled", false); });

    home->handleWindowsEvent({std::string(protocol::kQuietChanged), true});
    EXPECT_TRUE(home->quiet());
    home->handleWindowsEvent({std::string(protocol::kQuietChanged), false});
    EXPECT_FALSE(home->quiet());
    EXPECT_TRUE(home->settings().enabled) << "a quiet rule never touches the main switch";
}

TEST(SoundsOffNoticeTest, ReasonBecomesOneSentence) {
    const struct {
        QString reason;
        QString expected;
    } cases[] = {
        {"Could not open the audio output: busy", "Sounds are off for this run. Could not open the audio output: busy. "
                                                  "Connect or enable a sound device, then start TockoTap again."},
        {" Device gone. ", "Sounds are off for this run. Device gone. Connect or enable a sound device, then start "
                           "TockoTap again."},
        {"", "Sounds are off for this run. The audio output could not be started. Connect or enable a sound "
             "device, then start TockoTap again."},
    };
    for (const auto& c : cases) EXPECT_EQ(soundsOffNotice(c.reason), c.expected);
}

TEST_F(HomeStateTest, SelectionRestoresEachPacksTuningAndPreviews) {
    start();
    waitForStart();
    voicesPlayed();

    home->setVolume(0.3);
    QCoro::waitFor(home->selectSoundPack(kCream));
    EXPECT_DOUBLE_EQ(home->settings().tuning.volume, 0.3) << "a pack never used keeps the current tuning";
    EXPECT_EQ(voicesPlayed(), 2) << "key A down and up";
    home->setVolume(0.9);
    home->updateTone(0.4, 0.6);

    for (int round = 0; round < 2; ++round) {
        QCoro::waitFor(home->selectSoundPack(kPiano));
        EXPECT_DOUBLE_EQ(home->settings().tuning.volume, 0.3);
        EXPECT_DOUBLE_EQ(home->settings().tuning.toneX, 0.72);
        EXPECT_DOUBLE_EQ(home->soundEngine()->toneX(), 0.72);
        QCoro::waitFor(home->selectSoundPack(kCream));
        EXPECT_DOUBLE_EQ(home->settings().tuning.volume, 0.9);
        EXPECT_DOUBLE_EQ(home->settings().tuning.toneY, 0.6);
        EXPECT_DOUBLE_EQ(home->soundEngine()->toneY(), 0.6);
    }
    EXPECT_EQ(home->loadingPackIndex(), std::nullopt);
    EXPECT_EQ(home->selectionGeneration(), 5);
    runUntil([&] {
        const auto stored = storedSettings();
        return stored && stored->value("selectedPackId", "") == "novelkeys-cream";
    });
    EXPECT_DOUBLE_EQ((*storedSettings())["tuningProfiles"]["akko-piano-pro"]["volume"].get<double>(), 0.3);
}

TEST_F(HomeStateTest, OnlyTheLatestOfOverlappingSelectionsPreviewsReportsAndClearsTheMark) {
    writeSlowPack(QStringLiteral("gateron-ink-black"), /*complete=*/false);
    start();
    waitForStart();
    voicesPlayed();

    // The slow pack fails only after a long load; the selection after it is already done then.
    auto slow = home->selectSoundPack(kInkBlack);
    EXPECT_EQ(home->loadingPackIndex(), kInkBlack);
    auto quick = home->selectSoundPack(kPiano);
    EXPECT_EQ(home->loadingPackIndex(), kPiano) << "the mark moves to the latest selection";
    QCoro::waitFor(std::move(quick));
    EXPECT_EQ(home->loadingPackIndex(), std::nullopt);
    EXPECT_EQ(voicesPlayed(), 2);
    QCoro::waitFor(std::move(slow));
    EXPECT_TRUE(notices.empty()) << "an earlier selection's failure is not shown";
    EXPECT_EQ(voicesPlayed(), 0);
    EXPECT_EQ(home->selectedIndex(), kPiano);
    EXPECT_EQ(home->loadingPackIndex(), std::nullopt);

    // The latest selection's failure is shown, and its mark still clears.
    writeSlowPack(QStringLiteral("gateron-ink-red"), /*complete=*/true);
    auto earlier = home->selectSoundPack(2);
    QCoro::waitFor(home->selectSoundPack(5));  // no recordings at all
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, QStringLiteral("Could not load this sound pack."));
    EXPECT_EQ(notices[0].duration, kNoticeDuration);
    EXPECT_EQ(home->loadingPackIndex(), std::nullopt);
    QCoro::waitFor(std::move(earlier));
    EXPECT_EQ(voicesPlayed(), 0) << "the earlier selection does not preview";
    EXPECT_EQ(home->selectedIndex(), kPiano) << "a pack that cannot load never becomes the selection";
    EXPECT_EQ(notices.size(), 1u);
}

// A pack whose sounds the engine refuses to hold: choosing it says why, the pack that played
// goes on playing and stays the stored one, so the next start opens with it; the refused pack
// stays in the list, where it can be deleted.
TEST_F(HomeStateTest, ARefusedPackIsSaidWhyAndThePreviousPackStaysAcrossARestart) {
    installOverlongPack(QStringLiteral("overlong-pack"), QStringLiteral("Overlong"));
    start();
    ASSERT_TRUE(runUntil([&] { return home->packs().size() == 22; }));
    waitForStart();
    QCoro::waitFor(home->selectSoundPack(kCream));
    voicesPlayed();

    QCoro::waitFor(home->selectSoundPack(21));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text,
              QStringLiteral("Could not load this sound pack. The pack's sounds last more than 2.5 minutes in all."));
    EXPECT_EQ(home->selectedIndex(), kCream);
    EXPECT_EQ(home->soundEngine()->currentPackId(), builtInPacks()[kCream]->id);
    EXPECT_EQ(home->loadingPackIndex(), std::nullopt);
    EXPECT_EQ(voicesPlayed(), 0) << "no preview of a pack that did not load";
    ASSERT_TRUE(runUntil([&] {
        const auto stored = storedSettings();
        return stored && stored->value("selectedPackId", "") == "novelkeys-cream";
    }));

    stop();
    notices.clear();
    start();
    ASSERT_TRUE(runUntil([&] { return home->soundEngine()->currentPackId() == builtInPacks()[kCream]->id; }));
    EXPECT_EQ(home->packs().size(), 22);
    EXPECT_EQ(home->selectedIndex(), kCream);
    EXPECT_EQ(home->soundEngine()->currentPackId(), builtInPacks()[kCream]->id);
    EXPECT_TRUE(notices.empty()) << "said once, when it was chosen";

    home->packRepository()->deletePack(*home->packs()[21]);
    home->removePack(QStringLiteral("overlong-pack"));
    EXPECT_EQ(home->packs().size(), 21);
    EXPECT_FALSE(QDir(LocalPackRepository::defaultPacksFolder() + QStringLiteral("/overlong-pack")).exists());
}

// What an older version stored: the refused pack itself. The start says why once and falls back.
TEST_F(HomeStateTest, AStoredPackTheEngineRefusesIsSaidOnceAtStartAndReplaced) {
    installOverlongPack(QStringLiteral("overlong-pack"), QStringLiteral("Overlong"));
    storeSettings(storedDocument({{"selected", 21}, {"selectedPackId", "overlong-pack"}}));
    start();
    ASSERT_TRUE(runUntil([&] { return home->soundEngine()->currentPackId() == builtInPacks()[kPiano]->id; }));
    EXPECT_EQ(home->selectedIndex(), kPiano);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text,
              QStringLiteral("Could not load this sound pack. The pack's sounds last more than 2.5 minutes in all."));
    EXPECT_EQ(home->packs().size(), 22) << "the pack stays listed, to be deleted";
    ASSERT_TRUE(runUntil([&] {
        const auto stored = storedSettings();
        return stored && stored->value("selectedPackId", "") == "akko-piano-pro";
    }));
}

TEST_F(HomeStateTest, StoredCustomSelectionIsAppliedWhenTheCustomPacksArrive) {
    installCustomPack(QStringLiteral("my-pack"), QStringLiteral("My Pack"));
    installCustomPack(QStringLiteral("another-pack"), QStringLiteral("Another Pack"));
    storeSettings(storedDocument({{"selected", 22}, {"selectedPackId", "my-pack"}}));
    start();
    runUntil([&] { return home->packs().size() == 23; });
    waitForStart();

    ASSERT_FALSE(rebuilds.empty());
    EXPECT_EQ(rebuilds.front(), std::make_pair(21, kPiano)) << "the default pack shows first";
    EXPECT_EQ(home->packs()[21]->id, QStringLiteral("another-pack")) << "custom packs sorted by name";
    EXPECT_EQ(home->selectedIndex(), 22);
    EXPECT_EQ(home->selectedPack()->id, QStringLiteral("my-pack"));
    EXPECT_EQ(voicesPlayed(), 0) << "no preview for this selection";
}

TEST_F(HomeStateTest, RefusedStartupRegistrationKeepsTheToggle) {
    start();
    waitForStart();
    hostRefusesStartup = true;
    QCoro::waitFor(home->setStartOnStartup(false));
    EXPECT_TRUE(home->settings().startOnStartup);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, QStringLiteral("Startup setting is unavailable."));
    EXPECT_EQ(notices[0].duration, kNoticeDuration);

    hostRefusesStartup = false;
    QCoro::waitFor(home->setStartOnStartup(false));
    EXPECT_FALSE(home->settings().startOnStartup);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(hostCalls.back().argument, channel::Value(false));
}

TEST_F(HomeStateTest, TogglesReachTheHost) {
    start();
    waitForStart();
    const std::size_t before = hostCalls.size();

    home->setVibrationEnabled(true);
    home->setVibrationEnabled(false);
    home->setEnabled(false);
    home->setMouseEnabled(true);
    EXPECT_FALSE(home->settings().enabled) << "the state changes before the host hears of it";
    runUntil([&] { return hostCalls.size() == before + 3; });
    runFor(100ms);

    ASSERT_EQ(hostCalls.size(), before + 3) << "switching vibration on sends nothing";
    EXPECT_EQ(hostCalls[before].method, protocol::kSetVibration);
    EXPECT_TRUE(hostCalls[before].argument.is<double>());
    EXPECT_EQ(hostCalls[before].argument, channel::Value(0.0));
    EXPECT_EQ(hostCalls[before + 1].method, protocol::kSetGlobalInputEnabled);
    EXPECT_EQ(hostCalls[before + 1].argument, channel::Value(false));
    EXPECT_EQ(hostCalls[before + 2].method, protocol::kSetMouseHookEnabled);
    EXPECT_EQ(hostCalls[before + 2].argument, channel::Value(true));
    EXPECT_FALSE(home->settings().vibrationEnabled);
}

TEST_F(HomeStateTest, ClosingSoonAfterAChangeStillWritesIt) {
    start();
    waitForStart();
    home->setVolume(0.8);
    runFor(100ms);
    stop();

    const auto stored = storedSettings();
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ((*stored)["volume"].get<double>(), 0.8);
    EXPECT_EQ(hostCalls.back().method, protocol::kSetVibration) << "the end stops any vibration";
    EXPECT_EQ(hostCalls.back().argument, channel::Value(0.0));
}

TEST_F(HomeStateTest, TrayAndKeyEventsGoThroughTheInstalledHandler) {
    start();
    waitForStart();
    voicesPlayed();
    const auto event = [&](std::string_view method, channel::Value argument) {
        home->handleWindowsEvent({std::string(method), std::move(argument)});
    };
    event(protocol::kKeyboardEvent, channel::Map{{"category", "space"}, {"down", true}, {"pan", 0.45}});
    int voices = 0;
    runUntil([&] { return (voices += voicesPlayed()) > 0; });
    EXPECT_EQ(voices, 1);
    runUntil([&] { return callsNamed(protocol::kSetVibration) == 1; });
    EXPECT_EQ(hostCalls.back().argument, channel::Value(0.35)) << "a press pulses the controller";

    event(protocol::kTrayEnabledChanged, true);
    event(protocol::kTrayEnabledChanged, false);
    EXPECT_FALSE(home->settings().enabled);
    event(protocol::kControllerAvailability, true);
    EXPECT_TRUE(home->controllerConnected());
}

}  // namespace
}  // namespace tocko::testing

namespace tocko::testing {
namespace {

// The studio's dialogs are never needed by the operations below.
class NoDialogs : public ProfileDialogs {
public:
    QCoro::Task<std::optional<QString>> askProfileName(QString, QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<std::uint32_t>> askProfileColor(std::uint32_t) override { co_return std::nullopt; }
    QCoro::Task<bool> confirmDuplicate(TockoProfile) override { co_return false; }
    QCoro::Task<bool> confirmDelete(TockoProfile) override { co_return false; }
};

TEST_F(HomeStateTest, ActiveProfileFollowsChangesAndActivationReachesTheEngine) {
    start();
    waitForStart();
    NoDialogs dialogs;
    ProfileActions profiles(home->profileHost(), dialogs);

    profiles.openStudio();
    ASSERT_EQ(home->settings().profiles.size(), 1);
    const TockoProfile first = home->settings().profiles[0];
    EXPECT_EQ(first.name, QStringLiteral("My Profile"));
    EXPECT_EQ(first.packId, QStringLiteral("akko-piano-pro"));
    runUntil([&] {
        const auto stored = storedSettings();
        return stored && stored->value("studioInitialized", false);
    });

    home->setVolume(0.8);
    home->updateTone(0.3, 0.4);
    EXPECT_DOUBLE_EQ(home->settings().profiles[0].tuning.volume, 0.8);
    EXPECT_DOUBLE_EQ(home->settings().profiles[0].tuning.toneX, 0.3);

    TockoProfile other = home->settings().profiles[0].copyWith(QStringLiteral("profile-2"), QStringLiteral("Cream"));
    other.packId = QStringLiteral("novelkeys-cream");
    other.tuning.toneX = 0.9;
    profiles.activateProfile(other);
    EXPECT_EQ(home->selectedIndex(), kCream);
    EXPECT_DOUBLE_EQ(home->soundEngine()->toneX(), 0.9);
    runUntil([&] { return home->soundEngine()->currentPackId() == QStringLiteral("novelkeys-cream"); });
    EXPECT_EQ(voicesPlayed(), 0) << "activation plays no preview";
}

}  // namespace
}  // namespace tocko::testing
