#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "audio/audio_engine.h"
#include "audio/signal_measures.h"
#include "audio/wav_fixture.h"

namespace tocko::audio {
namespace {

using namespace test_support;

// The values the sound engine sends must all be inside the published ranges.
TEST(FilterParameterTables, PublishTheNumbersAndRangesTheSoundEngineUses) {
    struct Expected {
        Filter filter;
        int number;
        float minimum;
        float maximum;
    };
    for (const Expected& e : {Expected{Filter::Equalizer, 1, 32, 4096}, Expected{Filter::Equalizer, 2, 1, 64},
                              Expected{Filter::Equalizer, 3, 0, 4}, Expected{Filter::Equalizer, 7, 0, 4},
                              Expected{Filter::Equalizer, 66, 0, 4}, Expected{Filter::BassBoost, 0, 0, 1},
                              Expected{Filter::BassBoost, 1, 0, 10}, Expected{Filter::Limiter, 1, -60, 0},
                              Expected{Filter::Limiter, 2, -60, 0}, Expected{Filter::Limiter, 4, 1, 1000},
                              Expected{Filter::Limiter, 5, 0.1f, 200}}) {
        SCOPED_TRACE(e.number);
        const auto& table = filterParameters(e.filter);
        const auto row = std::find_if(table.begin(), table.end(), [&](const auto& p) { return p.number == e.number; });
        ASSERT_NE(row, table.end());
        EXPECT_EQ(row->minimum, e.minimum);
        EXPECT_EQ(row->maximum, e.maximum);
        EXPECT_GE(row->initial, row->minimum);
        EXPECT_LE(row->initial, row->maximum);
    }
}

class FilterParameters : public ::testing::Test {
protected:
    void SetUp() override {
        engine.initOffline(512);
        for (Filter filter : {Filter::Equalizer, Filter::BassBoost, Filter::Limiter}) engine.activateFilter(filter);
    }

    AudioEngine engine{""};
};

struct Refused {
    Filter filter;
    int number;
    float value;
};

TEST_F(FilterParameters, RefusedValuesThrowAndChangeNothing) {
    AudioEngine untouched("");
    untouched.initOffline(512);
    for (Filter filter : {Filter::Equalizer, Filter::BassBoost, Filter::Limiter}) untouched.activateFilter(filter);
    const SoundData noise = noiseSound(0.9f, 8000);
    engine.play(engine.addSound(noise), 2.0f, 0.3f);
    untouched.play(untouched.addSound(noise), 2.0f, 0.3f);

    for (const Refused& r : {
             Refused{Filter::Equalizer, 1, 16},     Refused{Filter::Equalizer, 1, 100},
             Refused{Filter::Equalizer, 1, 8192},   Refused{Filter::Equalizer, 1, 64.5f},
             Refused{Filter::Equalizer, 2, 0},      Refused{Filter::Equalizer, 2, 65},
             Refused{Filter::Equalizer, 2, 5.5f},   Refused{Filter::Equalizer, 3, -0.01f},
             Refused{Filter::Equalizer, 7, 4.01f},  Refused{Filter::Equalizer, 66, 10},
             Refused{Filter::Equalizer, 67, 1},     Refused{Filter::Equalizer, 0, 1},
             Refused{Filter::BassBoost, 0, 1.5f},   Refused{Filter::BassBoost, 0, -0.1f},
             Refused{Filter::BassBoost, 1, 10.5f},  Refused{Filter::BassBoost, 2, 1},
             Refused{Filter::Limiter, 1, 0.5f},     Refused{Filter::Limiter, 1, -61},
             Refused{Filter::Limiter, 2, 3},        Refused{Filter::Limiter, 3, -10},
             Refused{Filter::Limiter, 4, 0.5f},     Refused{Filter::Limiter, 4, 1001},
             Refused{Filter::Limiter, 5, 0.05f},    Refused{Filter::Limiter, 5, 201},
             Refused{Filter::Limiter, 2, std::nanf("")}, Refused{Filter::BassBoost, 1, INFINITY},
         }) {
        SCOPED_TRACE(::testing::PrintToString(r.number) + " = " + ::testing::PrintToString(r.value));
        const auto& table = filterParameters(r.filter);
        const bool known =
            std::any_of(table.begin(), table.end(), [&](const ParameterInfo& p) { return p.number == r.number; });
        const float before = known ? engine.filterParameter(r.filter, r.number) : 0.0f;
        EXPECT_THROW(engine.setFilterParameter(r.filter, r.number, r.value), AudioError);
        if (known) {
            EXPECT_EQ(engine.filterParameter(r.filter, r.number), before);
        }
    }
    EXPECT_EQ(renderFrames(engine, 8192), renderFrames(untouched, 8192));
}

TEST_F(FilterParameters, RangeEndsAreAcceptedAndRemembered) {
    for (Filter filter : {Filter::Equalizer, Filter::BassBoost, Filter::Limiter}) {
        for (const ParameterInfo& info : filterParameters(filter)) {
            SCOPED_TRACE(info.name);
            EXPECT_EQ(engine.filterParameter(filter, info.number), info.initial);
            for (float value : {info.minimum, info.maximum}) {
                engine.setFilterParameter(filter, info.number, value);
                EXPECT_EQ(engine.filterParameter(filter, info.number), value);
            }
        }
    }
    engine.play(engine.addSound(noiseSound(1.0f, 4096)), 3.0f, 0.0f);
    for (float sample : renderFrames(engine, 8192)) ASSERT_TRUE(std::isfinite(sample));
}

TEST(FilterParametersInactive, SettingAParameterOfAnInactiveFilterIsRefused) {
    AudioEngine engine("");
    EXPECT_THROW(engine.activateFilter(Filter::Limiter), AudioError);  // not running
    engine.initOffline(512);
    engine.activateFilter(Filter::Equalizer);
    EXPECT_THROW(engine.setFilterParameter(Filter::Limiter, 2, -1.0f), AudioError);
    EXPECT_EQ(engine.filterParameter(Filter::Limiter, 2), 0.0f);
    EXPECT_THROW(engine.filterParameter(Filter::Limiter, 3), AudioError);
}

}  // namespace
}  // namespace tocko::audio
