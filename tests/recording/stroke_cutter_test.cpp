// The cutter on recordings made here from strokes with set onsets, placed at known latencies
// after their key events: every usable stroke found within a millisecond, every cut kept out of
// the next stroke, and every unusable take named with its reason.

#include "app/recording/stroke_cutter.h"
#include "recording/recording_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tocko::recording {
namespace {

using testing::kRate;
using testing::makeStroke;
using testing::RecordingBuilder;
using testing::StrokeKind;

constexpr std::int64_t kOneMs = kRate / 1000;

struct Expected {
    QString key;
    TakeProblem problem = TakeProblem::None;
    std::optional<std::int64_t> press = {};  // true onsets, for a usable take
    std::optional<std::int64_t> release = {};
};

struct Scenario {
    std::vector<float> samples;
    std::vector<KeyEvent> events;
    std::vector<Expected> takes;
};

// Key `key` pressed at `downMs` and released 110 ms later, each stroke `latency` ms after its event.
Expected typed(RecordingBuilder& recording, const QString& key, double downMs, double latency, StrokeKind kind,
               double peak, std::uint64_t seed) {
    Expected take{key};
    take.press = recording.strike(key, true, downMs, latency, makeStroke(kind, peak, seed));
    take.release = recording.strike(key, false, downMs + 110.0, latency, makeStroke(kind, peak * 0.5, seed + 100, true));
    return take;
}

struct Case {
    const char* name;
    std::function<Scenario()> make;
};

const Case kCases[] = {
    {"clicks and taps in a quiet room",
     [] {
         RecordingBuilder recording(4.0);
         recording.noise(-72);
         Scenario s;
         s.takes.push_back(typed(recording, "KeyQ", 400, 35, StrokeKind::Click, 0.5, 1));
         s.takes.push_back(typed(recording, "KeyQ", 900, 20, StrokeKind::Tap, 0.3, 2));
         s.takes.push_back(typed(recording, "KeyW", 1500, 110, StrokeKind::Click, 0.6, 3));
         s.takes.push_back(typed(recording, "Space", 2200, 60, StrokeKind::Switch, 0.4, 4));
         s.takes.push_back(typed(recording, "KeyE", 3000, 150, StrokeKind::Switch, 0.4, 11));
         s.samples = recording.samples();
         s.events = recording.events();
         return s;
     }},
    {"room noise and mains hum",
     [] {
         RecordingBuilder recording(4.0, 2);
         recording.noise(-52).hum(-24);
         Scenario s;
         for (int i = 0; i < 5; ++i)
             s.takes.push_back(typed(recording, "KeyA", 300 + 700 * i, 25 + 25 * i,
                                     i % 2 ? StrokeKind::Tap : StrokeKind::Switch, 0.25, 20 + i));
         s.samples = recording.samples();
         s.events = recording.events();
         return s;
     }},
    {"a stroke that rings into the next",
     [] {
         RecordingBuilder recording(2.0, 3);
         recording.noise(-65);
         Scenario s;
         // Pressed every 160 ms: each press still rings loudly when the next one lands.
         for (int i = 0; i < 4; ++i) {
             Expected take{"KeyD"};
             take.press = recording.strike("KeyD", true, 200 + 160 * i, 40, makeStroke(StrokeKind::Ringing, 0.5, 30 + i));
             recording.event("KeyD", false, 200 + 160 * i + 70);
             s.takes.push_back(take);
         }
         s.samples = recording.samples();
         s.events = recording.events();
         return s;
     }},
    {"two keys at once, a missing stroke, a clipped one, a quiet one",
     [] {
         RecordingBuilder recording(4.0, 4);
         recording.noise(-60);
         Scenario s;
         s.takes.push_back(typed(recording, "KeyF", 300, 40, StrokeKind::Click, 0.4, 40));
         recording.strike("KeyG", true, 900, 40, makeStroke(StrokeKind::Tap, 0.4, 41));
         recording.strike("KeyH", true, 915, 40, makeStroke(StrokeKind::Tap, 0.4, 42));
         recording.event("KeyG", false, 1000);
         recording.event("KeyH", false, 1010);
         s.takes.push_back({"KeyG", TakeProblem::TwoKeys});
         s.takes.push_back({"KeyH", TakeProblem::TwoKeys});
         recording.event("KeyJ", true, 1600);
         recording.event("KeyJ", false, 1700);
         s.takes.push_back({"KeyJ", TakeProblem::NoStroke});
         recording.strike("KeyK", true, 2300, 40, makeStroke(StrokeKind::Tap, 1.6, 43));
         recording.event("KeyK", false, 2400);
         s.takes.push_back({"KeyK", TakeProblem::Clipped});
         recording.strike("KeyL", true, 3000, 40, makeStroke(StrokeKind::Click, 0.015, 44));
         recording.event("KeyL", false, 3100);
         s.takes.push_back({"KeyL", TakeProblem::TooQuiet});
         s.takes.push_back(typed(recording, "KeyF", 3500, 40, StrokeKind::Click, 0.4, 45));
         s.samples = recording.samples();
         s.events = recording.events();
         return s;
     }},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class StrokeCutterTest : public ::testing::TestWithParam<Case> {};

TEST_P(StrokeCutterTest, FindsEachStrokeWithinOneMillisecondAndNamesUnusableTakes) {
    const Scenario scenario = GetParam().make();
    const NoiseFloor noise = measureNoiseFloor(scenario.samples, kRate);
    const std::vector<Take> takes = cutTakes(scenario.samples, scenario.events, noise);
    ASSERT_EQ(takes.size(), scenario.takes.size());
    for (std::size_t i = 0; i < takes.size(); ++i) {
        const Take& take = takes[i];
        const Expected& expected = scenario.takes[i];
        SCOPED_TRACE(::testing::Message() << "take " << i << " " << expected.key.toStdString());
        EXPECT_EQ(take.key, expected.key);
        EXPECT_EQ(take.problem, expected.problem) << takeProblemText(take.problem).toStdString();
        if (expected.problem != TakeProblem::None) {
            EXPECT_FALSE(take.press);
            continue;
        }
        ASSERT_TRUE(take.press);
        EXPECT_NEAR(double(take.press->onset), double(*expected.press), double(kOneMs));
        EXPECT_LT(take.press->first, take.press->onset);
        EXPECT_GT(take.press->end, take.press->onset + 5 * kOneMs);
        ASSERT_EQ(take.release.has_value(), expected.release.has_value());
        if (expected.release) {
            EXPECT_NEAR(double(take.release->onset), double(*expected.release), double(kOneMs));
            // The press's cut stops before its release begins.
            EXPECT_LE(take.press->end, take.release->onset);
        }
        // No cut reaches into the next take's stroke.
        if (i + 1 < takes.size() && scenario.takes[i + 1].press) {
            const std::int64_t end = take.release ? take.release->end : take.press->end;
            EXPECT_LE(end, *scenario.takes[i + 1].press);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, StrokeCutterTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                             return name;
                         });

TEST(NoiseFloorTest, HumBelowTheStrokesBandDoesNotCountAndALoudRoomIsTooLoud) {
    RecordingBuilder hum(2.0);
    hum.noise(-70).hum(-20);
    const std::vector<float> humming = hum.samples();
    EXPECT_LT(measureNoiseFloor(humming, kRate).dbfs(), -60.0);
    EXPECT_FALSE(measureNoiseFloor(humming, kRate).tooLoud());

    RecordingBuilder fan(2.0);
    fan.noise(-30);
    const std::vector<float> loud = fan.samples();
    EXPECT_NEAR(measureNoiseFloor(loud, kRate).dbfs(), -31.0, 2.0);  // the band above 400 Hz holds nearly all of it
    EXPECT_TRUE(measureNoiseFloor(loud, kRate).tooLoud());
}

}  // namespace
}  // namespace tocko::recording
