// Once the voices have ended and the effects' tails have died away, the mixer writes zeros
// without running the effects. Each case drives a resting mixer and one that runs its effects on
// every block with the same commands, and compares what they render around the return of sound:
// the resting one must sound the same (to within the dropped inaudible tails) and start a key in
// the very first block.

#include <functional>
#include <ostream>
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

// The tails dropped at rest are below kInaudibleLevel; the bass boost may lift what is left of
// them by up to +21 dB before the limiter.
constexpr float kTolerance = 12.0f * kInaudibleLevel;

void activateEverything(MixerPair& mixers) {
    for (Filter filter : {Filter::Equalizer, Filter::BassBoost, Filter::Limiter})
        mixers.post({.kind = MixerCommand::Kind::ActivateFilter, .filter = filter});
    mixers.setParameter(Filter::BassBoost, bass_boost_parameter::kWet, 1.0f);
    mixers.setParameter(Filter::BassBoost, bass_boost_parameter::kBoost, 4.0f);
    mixers.setParameter(Filter::Equalizer, equalizer_parameter::kFirstBandGain, 3.0f);
    mixers.setParameter(Filter::Equalizer, equalizer_parameter::kFirstBandGain + 4, 0.25f);
    // Low enough that the burst is limited and the envelope has to recover afterwards.
    mixers.setParameter(Filter::Limiter, limiter_parameter::kThreshold, -12.0f);
    mixers.setParameter(Filter::Limiter, limiter_parameter::kRelease, 120.0f);
}

struct TransitionCase {
    const char* name;
    // Runs once the resting mixer rests, before the key.
    std::function<void(MixerPair&)> duringRest;
    // Blocks rendered between that and the key.
    int blocksBeforeKey;
};

void PrintTo(const TransitionCase& transition, std::ostream* out) { *out << transition.name; }

class SilenceRest : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(SilenceRest, SoundAfterSilenceMatchesTheAlwaysRunningEffects) {
    const SampleBuffer burst(noiseSound(0.9f, 8192));
    const SampleBuffer key(noiseSound(0.6f, 2048, 7));
    MixerPair mixers;
    activateEverything(mixers);
    mixers.play(burst, 1.0f);
    mixers.render(20);
    ASSERT_FALSE(mixers.rested()) << "rested while a voice was playing";
    ASSERT_TRUE(mixers.renderUntilResting(400)) << "never came to rest in 4.6 s of silence";

    GetParam().duringRest(mixers);
    mixers.render(GetParam().blocksBeforeKey);
    mixers.play(key, 1.0f);
    const std::size_t keyAt = mixers.restingOut.size();
    mixers.render(8);

    EXPECT_LE(largestDifference(mixers.restingOut, mixers.runningOut), kTolerance);
    const std::vector<float> resting(mixers.restingOut.begin() + keyAt, mixers.restingOut.end());
    const std::vector<float> running(mixers.runningOut.begin() + keyAt, mixers.runningOut.end());
    const long onset = firstFrameAbove(resting, 0.01f);
    EXPECT_EQ(onset, firstFrameAbove(running, 0.01f));
    EXPECT_GE(onset, 0);
    EXPECT_LT(onset, kBlock) << "the key was not heard in the first block after the silence";
    EXPECT_GT(peak(resting), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, SilenceRest,
    ::testing::Values(
        TransitionCase{"KeyInTheFirstRestingBlock", [](MixerPair&) {}, 0},
        TransitionCase{"KeyAfterALongRest", [](MixerPair&) {}, 200},
        TransitionCase{"BassBoostGlideStartedDuringTheRest",
                       [](MixerPair& mixers) {
                           mixers.setParameter(Filter::BassBoost, bass_boost_parameter::kBoost, 10.0f);
                       },
                       0},
        TransitionCase{"EqualiserGlideStartedDuringTheRest",
                       [](MixerPair& mixers) {
                           mixers.setParameter(Filter::Equalizer, equalizer_parameter::kFirstBandGain + 2, 4.0f);
                           mixers.setParameter(Filter::Equalizer, equalizer_parameter::kWindowSize, 4096.0f);
                           mixers.setParameter(Filter::Equalizer, equalizer_parameter::kFirstBandGain + 1, 0.0f);
                       },
                       1},
        TransitionCase{"LongerLookAheadSetDuringTheRest",
                       [](MixerPair& mixers) {
                           mixers.setParameter(Filter::Limiter, limiter_parameter::kAttack, 150.0f);
                       },
                       0}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

TEST(SilenceRestBehaviour, TheEffectsRestOnlyOnceTheirTailsHaveDiedAway) {
    const SampleBuffer burst(noiseSound(0.9f, 4096));
    MixerPair mixers;
    activateEverything(mixers);
    mixers.play(burst, 1.0f);
    mixers.render(8);
    mixers.forgetRendered();
    ASSERT_TRUE(mixers.renderUntilResting(400));

    // Everything the always-running effects put out after the resting mixer stopped running them
    // is inaudible, and before that the two were the same.
    EXPECT_LE(largestDifference(mixers.restingOut, mixers.runningOut), kTolerance);
    const std::size_t restedAt = mixers.restingOut.size();
    mixers.render(40);
    const std::vector<float> after(mixers.runningOut.begin() + restedAt, mixers.runningOut.end());
    EXPECT_LT(peak(after), kInaudibleLevel * 12.0f);
    EXPECT_TRUE(mixers.resting());
}

TEST(SilenceRestBehaviour, ASilentMixerWithNoEffectsRestsAtOnce) {
    MixerPair mixers;
    mixers.render(1);
    EXPECT_TRUE(mixers.resting());
    EXPECT_EQ(peak(mixers.restingOut), 0.0f);
}

}  // namespace
}  // namespace tocko::audio
