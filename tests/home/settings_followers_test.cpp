// The settings model names what each change touched, and only the followers of those aspects act:
// the sound side (the dispatch's live values, the engine's tone) and the host (its calls).

#include "home/home_fixture.h"
#include "channel/window_protocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace tocko::testing {
namespace {

using namespace std::chrono_literals;
namespace protocol = channel::window;

// What the sound side holds: the values a key press reads, and the engine's tone.
auto soundSide(const TockoHomeState& home) {
    const HostEventDispatch::LiveValues& live = home.hostEvents()->live();
    return std::make_tuple(live.enabled, live.mouse, live.tuning, live.mouseVolume, live.vibrationEnabled,
                           live.vibration, live.pack->id, home.soundEngine()->toneX(), home.soundEngine()->toneY());
}

TEST_F(HomeStateTest, EachAspectReachesExactlyItsFollowers) {
    const struct {
        const char* name;
        std::function<void(TockoSettings&)> change;
        Aspects aspects;
        bool sound;                       // the sound side follows
        std::vector<std::string> host;    // the calls the host receives
    } rows[] = {
        {"volume", [](TockoSettings& s) { s.tuning.volume = 0.9; }, Aspect::Volume, true, {}},
        {"tone", [](TockoSettings& s) { s.tuning.toneX = 0.1; }, Aspect::Tone, true, {}},
        {"spatial sound", [](TockoSettings& s) { s.tuning.spatial = false; }, Aspect::Feel, true, {}},
        {"pitch range", [](TockoSettings& s) { s.tuning.pitchVariation = 0.5; }, Aspect::Feel, true, {}},
        {"mouse volume", [](TockoSettings& s) { s.mouseVolume = 0.8; }, Aspect::Feel, true, {}},
        // The active profile takes the new pack, and its tile shows it.
        {"selection", [](TockoSettings& s) { s.selected = 3; }, Aspect::Pack | Aspect::Profiles, true, {}},
        {"main switch", [](TockoSettings& s) { s.enabled = false; }, Aspect::Capture, true,
         {std::string(protocol::kSetGlobalInputEnabled)}},
        {"mouse sounds", [](TockoSettings& s) { s.mouse = true; }, Aspect::Mouse, true,
         {std::string(protocol::kSetMouseHookEnabled)}},
        {"vibration off", [](TockoSettings& s) { s.vibrationEnabled = false; }, Aspect::Vibration, true,
         {std::string(protocol::kSetVibration)}},
        {"vibration intensity", [](TockoSettings& s) { s.vibration = 0.7; }, Aspect::Vibration, true, {}},
        {"quiet program", [](TockoSettings& s) { s.quietPrograms.append("obs"); }, Aspect::Quiet, false,
         {std::string(protocol::kSetQuietRules)}},
        {"quiet while fullscreen", [](TockoSettings& s) { s.quietWhileFullscreen = false; }, Aspect::Quiet, false,
         {std::string(protocol::kSetQuietRules)}},
        {"mute shortcut", [](TockoSettings& s) { s.muteShortcut = "Ctrl+Alt+Q"; }, Aspect::Shortcut, false,
         {std::string(protocol::kSetMuteShortcut)}},
        // An offline engine has no output to switch (the output test with a device covers that).
        {"output", [](TockoSettings& s) { s.outputDevice = "Elsewhere"; }, Aspect::Output, false, {}},
        {"start with the session", [](TockoSettings& s) { s.startOnStartup = false; }, Aspect::Startup, false, {}},
        {"update check", [](TockoSettings& s) { s.autoCheckUpdates = false; }, Aspect::Updates, false, {}},
        {"profile colour", [](TockoSettings& s) { s.profiles[0] = s.profiles[0].copyWith({}, {}, 0xFF000000u); },
         Aspect::Profiles, false, {}},
        {"tuning memory only", [](TockoSettings& s) { s.tuningProfiles["other"] = TuningEntry{0.2, {}, {}}; }, {},
         false, {}},
        {"nothing", [](TockoSettings&) {}, {}, false, {}},
    };
    start();
    waitForStart();
    home->openStudio();  // an active profile, which follows every change of the set-up
    runUntil([&] { return !home->settings().profiles.isEmpty(); });
    std::vector<Aspects> announced;
    QObject::connect(&home->model(), &SettingsModel::changed, [&](Aspects aspects) { announced.push_back(aspects); });
    const TockoSettings first = home->settings();

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        home->changeSettingsWithoutSaving([&](TockoSettings& s) { s = first; });
        runFor(20ms);
        announced.clear();
        const std::size_t calls = hostCalls.size();
        const auto soundBefore = soundSide(*home);

        home->changeSettingsAndSave(row.change);
        runFor(50ms);  // what the host is sent arrives by then

        EXPECT_EQ(announced, row.aspects ? std::vector<Aspects>{row.aspects} : std::vector<Aspects>{});
        EXPECT_EQ(soundSide(*home) != soundBefore, row.sound);
        std::vector<std::string> sent;
        for (std::size_t i = calls; i < hostCalls.size(); ++i) sent.push_back(hostCalls[i].method);
        EXPECT_EQ(sent, row.host);
    }
}

TEST_F(HomeStateTest, ASwitchTheHostMadeItselfIsNotSentBack) {
    start();
    waitForStart();
    const int before = callsNamed(protocol::kSetGlobalInputEnabled);
    home->handleWindowsEvent({std::string(protocol::kTrayEnabledChanged), false});
    home->handleWindowsEvent({std::string(protocol::kMuteShortcutToggled), true});
    EXPECT_TRUE(home->settings().enabled);
    EXPECT_TRUE(home->hostEvents()->live().enabled) << "the dispatch follows the setting";
    runFor(100ms);
    EXPECT_EQ(callsNamed(protocol::kSetGlobalInputEnabled), before);

    home->setEnabled(false);  // the user's own switch reaches the host
    runUntil([&] { return callsNamed(protocol::kSetGlobalInputEnabled) == before + 1; });
    EXPECT_FALSE(home->hostEvents()->live().enabled);
}

TEST_F(HomeStateTest, TheVolumeReachesTheDispatchWhenItChanges) {
    start();
    home->setVolume(0.2);
    EXPECT_DOUBLE_EQ(home->hostEvents()->live().tuning.volume, 0.2) << "before any key asks";
    home->selectSoundPack(0);
    ASSERT_TRUE(runUntil([&] { return home->selectedIndex() == 0; }));
    EXPECT_EQ(home->hostEvents()->live().pack, home->packs()[0]);
}

}  // namespace
}  // namespace tocko::testing
