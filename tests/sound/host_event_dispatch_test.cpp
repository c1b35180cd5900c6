#include "app/sound/host_event_dispatch.h"

#include "audio/signal_measures.h"
#include "sound/sound_fixture.h"
#include "tests/qt_application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "channel/window_protocol.h"

namespace {
const std::string kKeyboardEventName{tocko::channel::window::kKeyboardEvent};
}  // namespace

namespace tocko {
namespace {

using audio::test_support::channel;
using audio::test_support::kLeft;
using audio::test_support::kRight;
using audio::test_support::renderFrames;
using channel::Map;
using channel::Value;
using test_support::rms;

constexpr int kListenFrames = 16384;

Value keyEvent(const char* category, bool down) { return Map{{"category", category}, {"down", down}, {"pan", 0.0}}; }

class HostEventDispatchTest : public ::testing::Test {
protected:
    HostEventDispatchTest() {
        tocko::testing::qtApplication();
        EXPECT_EQ(test_support::errorOf(engine.preloadPack(live.pack)), std::nullopt);
        renderFrames(engine.audio(), audio::kSampleRate);  // let the tone settle
    }

    HostEventDispatch::Owner owner() {
        return {[this](bool enabled) { enabledUpdates.push_back(enabled); }, [this] { ++rebuilds; },
                [this](double intensity) { vibrations.push_back(intensity); }};
    }

    // The owner pushes the live values on every change; here they are pushed before each event.
    std::optional<std::string> send(std::string method, Value argument) {
        dispatch.follow(live);
        return dispatch.handleWindowsEvent({std::move(method), std::move(argument)});
    }

    // What the events handled so far sound like.
    std::vector<float> listen() { return renderFrames(engine.audio(), kListenFrames); }
    double level() { return rms(listen()); }

    test_support::SoundDataRoot data;
    TockoSoundEngine engine{data.path(), TockoSoundEngine::Output::Offline};
    HostEventDispatch::LiveValues live;
    std::vector<bool> enabledUpdates;
    int rebuilds = 0;
    std::vector<double> vibrations;
    HostEventDispatch dispatch{engine, owner()};
};

struct Step {
    bool down;
    const char* category;
    int rateOfPress;  // releases: the index of the press whose rate they play at, or -1 for 1.0
};

struct RateScenario {
    const char* name;
    bool pitchVariationEnabled;
    std::vector<Step> steps;
};

TEST_F(HostEventDispatchTest, ReleasesPlayAtTheRateOfTheLastPressOfTheirCategory) {
    const RateScenario scenarios[] = {
        {"press and release of the space bar", true, {{true, "space", 0}, {false, "space", 0}}},
        {"release whose press was never seen", true, {{false, "alpha", -1}}},
        {"two letters together, released in order",
         true,
         {{true, "alpha", 0}, {true, "alpha", 1}, {false, "alpha", 1}, {false, "alpha", -1}}},
        {"categories remembered apart",
         true,
         {{true, "alpha", 0}, {true, "space", 1}, {false, "alpha", 0}, {false, "space", 1}}},
        {"random pitch off", false, {{true, "space", 0}, {false, "space", 0}}},
    };
    live.tuning.pitchVariation = 1.0;
    for (const RateScenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        live.tuning.pitchVariationEnabled = scenario.pitchVariationEnabled;
        HostEventDispatch fresh(engine, owner());
        fresh.follow(live);
        std::vector<double> pressRates;
        for (const Step& step : scenario.steps) {
            const QString category = QString::fromLatin1(step.category);
            ASSERT_EQ(fresh.handleWindowsEvent({kKeyboardEventName, keyEvent(step.category, step.down)}), std::nullopt);
            double expected = 1.0;
            if (step.down) {
                ASSERT_TRUE(fresh.rememberedRate(category).has_value());
                expected = *fresh.rememberedRate(category);
                pressRates.push_back(expected);
                if (scenario.pitchVariationEnabled) {
                    EXPECT_NEAR(expected, 1.0, 0.04);
                } else {
                    EXPECT_EQ(expected, 1.0);
                }
            } else {
                EXPECT_FALSE(fresh.rememberedRate(category).has_value());
                if (step.rateOfPress >= 0) expected = pressRates.at(step.rateOfPress);
            }
            EXPECT_NEAR(test_support::frequencyOf(channel(listen(), kLeft)), test_support::kKeyHz * expected, 0.2)
                << (step.down ? "press of " : "release of ") << step.category;
        }
    }
}

TEST_F(HostEventDispatchTest, PanIsUsedOnlyWithSpatialSound) {
    const struct {
        const char* name;
        bool spatial;
        std::optional<Value> pan;
        int side;  // -1 left louder, 0 centred, 1 right louder
    } cases[] = {
        {"left key", true, Value(-0.45), -1},
        {"right key", true, Value(0.45), 1},
        {"whole-number pan", true, Value(std::int32_t{1}), 1},
        {"spatial off", false, Value(-0.45), 0},
        {"no pan", true, std::nullopt, 0},
        {"null pan", true, Value(), 0},
    };
    for (const auto& [name, spatial, pan, side] : cases) {
        live.tuning.spatial = spatial;
        Map event{{"category", "alpha"}, {"down", true}};
        if (pan) event.emplace_back("pan", *pan);
        ASSERT_EQ(send(kKeyboardEventName, event), std::nullopt) << name;
        const std::vector<float> out = listen();
        const double left = rms(channel(out, kLeft));
        const double right = rms(channel(out, kRight));
        ASSERT_GT(left + right, 0.001) << name;
        if (side < 0) {
            EXPECT_GT(left, 1.5 * right) << name;
        } else if (side > 0) {
            EXPECT_GT(right, 1.5 * left) << name;
        } else {
            EXPECT_NEAR(left, right, 0.01 * right) << name;
        }
    }
}

TEST_F(HostEventDispatchTest, SwitchesDecideWhichEventsSound) {
    const struct {
        bool enabled;
        bool mouse;
        bool keySounds;
        bool mouseSounds;
    } cases[] = {{true, true, true, true}, {true, false, true, false}, {false, true, false, false},
                 {false, false, false, false}};
    for (const auto& [enabled, mouse, keySounds, mouseSounds] : cases) {
        SCOPED_TRACE(::testing::Message() << "enabled " << enabled << ", mouse " << mouse);
        live.enabled = enabled;
        live.mouse = mouse;
        vibrations.clear();
        EXPECT_EQ(send(kKeyboardEventName, keyEvent("alpha", true)), std::nullopt);
        EXPECT_EQ(level() > 0.001, keySounds);
        EXPECT_EQ(dispatch.rememberedRate(sound::kAlpha).has_value(), keySounds);
        EXPECT_EQ(vibrations.size(), keySounds ? 1u : 0u);
        EXPECT_EQ(send(kKeyboardEventName, keyEvent("alpha", false)), std::nullopt);
        listen();
        for (const bool down : {true, false}) {
            EXPECT_EQ(send("mouseEvent", Map{{"down", down}}), std::nullopt);
            EXPECT_EQ(level() > 0.001, mouseSounds);
        }
    }
}

TEST_F(HostEventDispatchTest, MouseEventsPlayTheMouseSoundAtMouseVolume) {
    live.mouse = true;
    live.mouseVolume = 0.2;
    send("mouseEvent", Map{{"down", true}});
    const std::vector<float> quiet = listen();
    live.mouseVolume = 0.4;
    send("mouseEvent", Map{{"down", false}});
    const std::vector<float> loud = listen();
    EXPECT_NEAR(test_support::frequencyOf(channel(quiet, kLeft)), test_support::kMouseHz, 1.0);
    EXPECT_NEAR(rms(loud) / rms(quiet), 2.0, 0.02);
    EXPECT_TRUE(vibrations.empty());
}

TEST_F(HostEventDispatchTest, VibrationOnlyOnPressesWithIntensity) {
    const struct {
        bool vibrationEnabled;
        double vibration;
        bool down;
        std::vector<double> calls;
    } cases[] = {
        {true, 0.35, true, {0.35}},
        {true, 0.8, true, {0.8}},
        {true, 0.0, true, {}},
        {false, 0.35, true, {}},
        {true, 0.35, false, {}},
    };
    for (const auto& [vibrationEnabled, vibration, down, calls] : cases) {
        live.vibrationEnabled = vibrationEnabled;
        live.vibration = vibration;
        vibrations.clear();
        send(kKeyboardEventName, keyEvent("alpha", down));
        EXPECT_EQ(vibrations, calls) << vibrationEnabled << " " << vibration << " " << down;
    }
}

TEST_F(HostEventDispatchTest, MissingOrNullCategoryPlaysTheAlphaSound) {
    for (const bool nullCategory : {false, true}) {
        Map event{{"down", true}};
        if (nullCategory) event.emplace_back("category", Value());
        ASSERT_EQ(send(kKeyboardEventName, event), std::nullopt) << nullCategory;
        EXPECT_TRUE(dispatch.rememberedRate(sound::kAlpha).has_value());
        EXPECT_GT(level(), 0.001);
        send(kKeyboardEventName, Map{{"down", false}});
        EXPECT_FALSE(dispatch.rememberedRate(sound::kAlpha).has_value());
        listen();
    }
}

TEST_F(HostEventDispatchTest, OnlyTheBooleanTrueIsAPress) {
    for (const Value& down : {Value(std::int32_t{1}), Value("true"), Value(), Value(false)}) {
        ASSERT_EQ(send(kKeyboardEventName, Map{{"category", "space"}, {"down", down}}), std::nullopt);
        EXPECT_FALSE(dispatch.rememberedRate(sound::kSpace).has_value());
        EXPECT_GT(level(), 0.001);  // played as a release
    }
    EXPECT_TRUE(vibrations.empty());
}

TEST_F(HostEventDispatchTest, MalformedEventsEndWithoutSound) {
    live.mouse = true;
    const struct {
        const char* name;
        std::string method;
        Value argument;
    } cases[] = {
        {"key argument not a map", kKeyboardEventName, Value(true)},
        {"key argument null", kKeyboardEventName, Value()},
        {"category not text", kKeyboardEventName, Map{{"category", std::int32_t{3}}, {"down", true}}},
        {"pan not a number", kKeyboardEventName, Map{{"category", "enter"}, {"down", true}, {"pan", "left"}}},
        {"mouse argument not a map", "mouseEvent", Value(true)},
    };
    for (const auto& [name, method, argument] : cases) {
        vibrations.clear();
        EXPECT_TRUE(send(method, argument).has_value()) << name;
        EXPECT_LT(level(), test_support::kSilence) << name;
        EXPECT_TRUE(vibrations.empty()) << name;
        // The next event is handled normally.
        EXPECT_EQ(send(kKeyboardEventName, keyEvent("alpha", false)), std::nullopt);
        EXPECT_GT(level(), 0.001) << name;
    }
}

TEST_F(HostEventDispatchTest, MalformedPanStillLeavesThePressRemembered) {
    ASSERT_TRUE(send(kKeyboardEventName, Map{{"category", "space"}, {"down", true}, {"pan", "left"}}).has_value());
    ASSERT_TRUE(dispatch.rememberedRate(sound::kSpace).has_value());
    const double rate = *dispatch.rememberedRate(sound::kSpace);
    EXPECT_LT(level(), test_support::kSilence);
    send(kKeyboardEventName, keyEvent("space", false));
    EXPECT_NEAR(test_support::frequencyOf(channel(listen(), kLeft)), test_support::kKeyHz * rate, 0.2);

    // With spatial sound off the pan is not read, so it cannot be malformed.
    live.tuning.spatial = false;
    EXPECT_EQ(send(kKeyboardEventName, Map{{"category", "space"}, {"down", true}, {"pan", "left"}}), std::nullopt);
    EXPECT_GT(level(), 0.001);
}

TEST_F(HostEventDispatchTest, TrayAndControllerEventsCountOnlyWithTheHomeScreenShown) {
    send("trayEnabledChanged", Value(false));
    send("controllerAvailability", Value(true));
    EXPECT_TRUE(enabledUpdates.empty());
    EXPECT_FALSE(dispatch.controllerConnected());
    EXPECT_EQ(rebuilds, 0);

    dispatch.setHomeScreenShown(true);
    const struct {
        Value argument;
        bool value;
    } cases[] = {{Value(false), false}, {Value(true), true},           {Value(true), true},
                 {Value(std::int32_t{1}), false}, {Value("true"), false}, {Value(true), true}};
    for (const auto& [argument, value] : cases) {
        enabledUpdates.clear();
        const int rebuildsBefore = rebuilds;
        const bool connectedBefore = dispatch.controllerConnected();
        EXPECT_EQ(send("trayEnabledChanged", argument), std::nullopt);
        EXPECT_EQ(enabledUpdates, std::vector<bool>{value});
        EXPECT_EQ(send("controllerAvailability", argument), std::nullopt);
        EXPECT_EQ(dispatch.controllerConnected(), value);
        // Every key press with vibration on brings this event: only news rebuilds the screens.
        EXPECT_EQ(rebuilds, rebuildsBefore + (value != connectedBefore ? 1 : 0));
    }
    EXPECT_LT(level(), test_support::kSilence);
}

TEST_F(HostEventDispatchTest, OtherMethodsAreIgnored) {
    dispatch.setHomeScreenShown(true);
    EXPECT_EQ(send("setVibration", Value(0.5)), std::nullopt);
    EXPECT_EQ(send("", keyEvent("alpha", true)), std::nullopt);
    EXPECT_LT(level(), test_support::kSilence);
    EXPECT_TRUE(vibrations.empty());
    EXPECT_TRUE(enabledUpdates.empty());
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(HostEventDispatchTest, EventsFollowTheSelectedPack) {
    const SoundPackPtr custom = data.customPack({{QStringLiteral("alpha_down"), std::nullopt},
                                                 {QStringLiteral("alpha_up"), QStringLiteral("up.wav")}});
    live.pack = custom;
    send(kKeyboardEventName, keyEvent("alpha", true));
    EXPECT_LT(level(), test_support::kSilence);  // this pack's press is silent
    send(kKeyboardEventName, keyEvent("alpha", false));
    QCoreApplication::processEvents();
    // Not preloaded: the release waits for its load (decoded on a worker), then plays.
    std::vector<float> out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (rms(out) < test_support::kSilence && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        out = listen();
    }
    EXPECT_GT(rms(out), 0.001);
}

// The host names the physical key next to its category: a key the pack gives a sound of its own
// plays that sound; any other key, or a key the event names in a form it cannot use, plays the
// category's.
TEST_F(HostEventDispatchTest, TheNamedKeyPlaysItsOwnSoundAndAnyOtherTheCategorySound) {
    auto pack = std::make_shared<SoundPack>(*data.customPack({{"alpha_down", "alpha.wav"}}));
    data.writeSound("custom/keys/q.wav", 3000.0);
    pack->keySounds[0x51].down = KeyClips{SoundClip{"keys/q.wav", 0.0, std::nullopt}};
    live.pack = pack;
    live.tuning.pitchVariationEnabled = false;
    ASSERT_EQ(test_support::errorOf(engine.preloadPack(pack)), std::nullopt);

    const struct {
        const char* name;
        Value key;
        double hz;
    } cases[] = {
        {"own sound", Value(std::int32_t{0x51}), 3000.0},
        {"64-bit integer", Value(std::int64_t{0x51}), 3000.0},
        {"key without its own sound", Value(std::int32_t{0x50}), test_support::kKeyHz},
        {"key as text", Value("81"), test_support::kKeyHz},
        {"beyond the positions", Value(std::int32_t{0x151}), test_support::kKeyHz},
        {"fraction", Value(81.5), test_support::kKeyHz},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Value event = Map{{"category", "alpha"}, {"down", true}, {"pan", 0.0}, {"key", row.key}};
        EXPECT_EQ(send(kKeyboardEventName, event), std::nullopt);
        EXPECT_NEAR(test_support::frequencyOf(channel(listen(), kLeft)), row.hz, 0.01 * row.hz);
    }
}

}  // namespace
}  // namespace tocko
