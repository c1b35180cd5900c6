// The finisher's promises hold for any rendered input, not just for the sounds the packs make
// today: a strong offset, a sound that never dies away, silence.

#include "tools/synth/recording_finisher.h"
#include "tools/synth/stroke_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>

namespace tocko::synth {
namespace {

std::vector<double> generate(double seconds, const std::function<double(double)>& signal) {
    std::vector<double> out(static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = signal(static_cast<double>(i) / kSampleRate);
    return out;
}

struct FinisherCase {
    const char* name;
    std::vector<double> raw;
    double expectedMinSeconds;
    double expectedMaxSeconds;
    bool silent;
};

TEST(RecordingFinisherTest, CutFadedCentredAndLevelled) {
    StrokeRecipe recipe;
    recipe.peakDbfs = -3.0;
    recipe.minSeconds = 0.04;
    recipe.maxSeconds = 0.245;
    const double twoPi = 2.0 * std::numbers::pi;
    const std::vector<FinisherCase> cases = {
        {"offset under a decaying thump",
         generate(0.3, [&](double t) { return 0.2 + 0.5 * std::sin(twoPi * 150.0 * t) * std::exp(-t / 0.02); }),
         0.04, 0.15, false},  // the offset must not keep the recording going once the thump has died
        {"a tone that never dies away", generate(0.3, [&](double t) { return 0.8 * std::sin(twoPi * 1000.0 * t); }),
         0.245, 0.245, false},
        {"one sharp click", generate(0.3, [](double t) { return t < 0.0001 ? 1.0 : 0.0; }), 0.04, 0.04, false},
        {"silence", std::vector<double>(13230, 0.0), 0.04, 0.04, true},
    };
    const double stepsPerSecond = kSampleRate;
    for (const FinisherCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::int16_t> pcm = finishRecording(c.raw, recipe);
        ASSERT_FALSE(pcm.empty());
        const double seconds = static_cast<double>(pcm.size()) / stepsPerSecond;
        EXPECT_GE(seconds, c.expectedMinSeconds - 1.0 / stepsPerSecond);
        EXPECT_LE(seconds, c.expectedMaxSeconds + 1.0 / stepsPerSecond);
        EXPECT_EQ(pcm.back(), 0);
        const double mean = std::accumulate(pcm.begin(), pcm.end(), 0.0) / static_cast<double>(pcm.size());
        EXPECT_LT(std::abs(mean), 0.001 * 32767.0);
        const int peak = std::abs(*std::max_element(pcm.begin(), pcm.end(), [](std::int16_t a, std::int16_t b) {
            return std::abs(a) < std::abs(b);
        }));
        if (c.silent) {
            EXPECT_EQ(peak, 0);
        } else {
            EXPECT_NEAR(peak, std::lround(std::pow(10.0, -3.0 / 20.0) * 32767.0), 1);
        }
    }
}

}  // namespace
}  // namespace tocko::synth
