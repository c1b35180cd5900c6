// A stage whose settings change nothing (an equaliser band at 0 dB, a bass boost of nothing) is
// left out of the chain. Each case renders a sustained sound through the program's mixer and
// through one that runs every stage, with the same tone changes: the two must sound the same, and
// a stage that comes back or goes away in the middle of the sound must not click.

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/effect.h"
#include "audio/mixer_pair.h"
#include "audio/sample_buffer.h"
#include "audio/signal_measures.h"
#include "audio/wav_fixture.h"

namespace tocko::audio {
namespace {

using namespace test_support;

// The bands' ringing is dropped below kInaudibleLevel in their state; through the bands' gains
// and the boost what it would still have put out stays under one step of 16-bit output.
constexpr float kDroppedRinging = 2e-5f;

using ToneChange = std::function<void(MixerPair&)>;

void setBands(MixerPair& mixers, const std::vector<float>& gains) {
    for (int band = 0; band < static_cast<int>(gains.size()); ++band)
        mixers.setParameter(Filter::Equalizer, equalizer_parameter::kFirstBandGain + band, gains[band]);
}

void setBassBoost(MixerPair& mixers, float wet, float boost) {
    mixers.setParameter(Filter::BassBoost, bass_boost_parameter::kWet, wet);
    mixers.setParameter(Filter::BassBoost, bass_boost_parameter::kBoost, boost);
}

void neutralTone(MixerPair& mixers) {
    setBands(mixers, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    setBassBoost(mixers, 0.0f, 1.0f);
}

void shapedTone(MixerPair& mixers) {
    setBands(mixers, {2.0f, 0.5f, 3.0f, 0.25f, 4.0f});
    setBassBoost(mixers, 0.8f, 5.0f);
}

// The largest change from one frame to the next of the difference between the two outputs: a
// click is a jump there, while a stage's state settling differently moves it smoothly.
float largestJumpOfTheDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float largest = 0.0f;
    for (std::size_t i = 2; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs((a[i] - b[i]) - (a[i - 2] - b[i - 2])));
    return largest;
}

struct ToneCase {
    const char* name;
    ToneChange before;
    // Made while the sound plays; null for none.
    ToneChange midSound;
    // How far the outputs may differ: nothing where a stage is left out at an exact identity;
    // the dropped inaudible ringing where stages go neutral; where the bass boost comes back, its
    // low-pass starts from silence instead of the sound so far, a low, smooth difference that its
    // amount, rising from zero, keeps near -45 dBFS even at a +14 dB boost.
    float tolerance;
};

void PrintTo(const ToneCase& tone, std::ostream* out) { *out << tone.name; }

class NeutralStages : public ::testing::TestWithParam<ToneCase> {};

TEST_P(NeutralStages, OutputMatchesTheChainThatRunsEveryStage) {
    const SampleBuffer sound(noiseSound(0.3f, 48 * kBlock, 3));
    MixerPair mixers;
    for (Filter filter : {Filter::Equalizer, Filter::BassBoost, Filter::Limiter})
        mixers.post({.kind = MixerCommand::Kind::ActivateFilter, .filter = filter});
    mixers.setParameter(Filter::Limiter, limiter_parameter::kThreshold, -6.0f);
    GetParam().before(mixers);
    mixers.play(sound, 1.0f);
    mixers.render(16);
    if (GetParam().midSound) GetParam().midSound(mixers);
    mixers.render(40);

    EXPECT_GT(peak(mixers.runningOut), 0.1f);
    EXPECT_LE(largestDifference(mixers.restingOut, mixers.runningOut), GetParam().tolerance);
    // A click would jump by about the signal's size (0.1 and more).
    EXPECT_LE(largestJumpOfTheDifference(mixers.restingOut, mixers.runningOut), 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, NeutralStages,
    ::testing::Values(ToneCase{"EveryStageNeutral", neutralTone, nullptr, 0.0f},
                      ToneCase{"OneBandNeutralAmongShapedOnes",
                               [](MixerPair& mixers) {
                                   shapedTone(mixers);
                                   mixers.setParameter(Filter::Equalizer, equalizer_parameter::kFirstBandGain + 2,
                                                       1.0f);
                               },
                               nullptr, 0.0f},
                      ToneCase{"StagesComeBackMidSound", neutralTone, shapedTone, 8e-3f},
                      ToneCase{"StagesGoNeutralMidSound", shapedTone, neutralTone, kDroppedRinging}),
    [](const ::testing::TestParamInfo<ToneCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tocko::audio
