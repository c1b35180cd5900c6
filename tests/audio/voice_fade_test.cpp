// Voices that are stopped (their sound released) or stolen (the voice limit) fade out over a few
// milliseconds instead of being cut, so the offline render shows no step larger than the fade
// allows; and the sound is freed only after its voices have faded.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "audio/audio_engine.h"
#include "audio/signal_measures.h"
#include "audio/voice_pool.h"
#include "audio/wav_fixture.h"

namespace tocko::audio {
namespace {

using namespace test_support;

constexpr float kCentre = 0.70710678f;
constexpr float kLevel = 0.5f * kCentre;  // a centred voice of a constant 0.5 at volume 1
// The largest step a linear fade of kLevel over the fade's frames makes, with rounding room.
constexpr float kFadeStep = 1.01f * kLevel / VoicePool::kFadeFrames;

// The largest change between neighbouring left samples from frame `from` on.
float largestStep(const std::vector<float>& interleaved, int from) {
    float largest = 0.0f;
    for (std::size_t i = 2 * std::size_t(from) + 2; i < interleaved.size(); i += 2)
        largest = std::max(largest, std::abs(interleaved[i] - interleaved[i - 2]));
    return largest;
}

std::vector<float> joined(std::vector<float> first, const std::vector<float>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class VoiceFade : public ::testing::Test {
protected:
    void SetUp() override { engine.initOffline(512); }

    AudioEngine engine{""};
};

TEST_F(VoiceFade, AStoppedVoiceFadesOutWithoutAStep) {
    const SoundHandle sound = engine.addSound(constantSound(0.5f, 44100));
    engine.play(sound, 1.0f, 0.0f);
    const auto before = renderFrames(engine, 300);
    engine.disposeSound(sound);
    const auto after = renderFrames(engine, 512);

    EXPECT_NEAR(before.back(), kLevel, 1e-6);
    EXPECT_NEAR(after[0], kLevel, kFadeStep) << "the fade starts where the voice was";
    EXPECT_LE(largestStep(joined(before, after), 1), kFadeStep);
    EXPECT_EQ(soundingFrames(after, 0.0f), VoicePool::kFadeFrames);
    EXPECT_EQ(engine.activeVoiceCount(), 0);
}

TEST_F(VoiceFade, AStolenVoiceFadesWhileTheNewOneStartsAtOnce) {
    engine.setMaxActiveVoiceCount(1);
    const SoundHandle loud = engine.addSound(constantSound(0.5f, 44100));
    const SoundHandle quiet = engine.addSound(constantSound(0.001f, 44100));
    engine.play(loud, 1.0f, 0.0f);
    const auto before = renderFrames(engine, 256);
    engine.play(quiet, 1.0f, 0.0f);
    const auto after = renderFrames(engine, 512);

    EXPECT_EQ(engine.activeVoiceCount(), 1);
    // The quiet voice's own onset is a step of its level; the stolen voice adds none of its own.
    EXPECT_LE(largestStep(joined(before, after), 1), kFadeStep + 0.001f * kCentre);
    EXPECT_NEAR(after[2 * VoicePool::kFadeFrames], 0.001f * kCentre, 1e-6);
}

TEST_F(VoiceFade, LoweringTheLimitFadesTheVoicesBeyondIt) {
    const SoundHandle sound = engine.addSound(constantSound(0.25f, 44100));
    for (int voice = 0; voice < 4; ++voice) engine.play(sound, 1.0f, 0.0f);
    const auto before = renderFrames(engine, 128);
    engine.setMaxActiveVoiceCount(1);
    const auto after = renderFrames(engine, 512);

    EXPECT_LE(largestStep(joined(before, after), 1), 1.01f * 3 * 0.25f * kCentre / VoicePool::kFadeFrames);
    EXPECT_NEAR(after[2 * 511], 0.25f * kCentre, 1e-6);
}

TEST_F(VoiceFade, MutingFadesEveryVoiceAndKeepsTheSounds) {
    const SoundHandle sound = engine.addSound(constantSound(0.25f, 44100));
    for (int voice = 0; voice < 3; ++voice) engine.play(sound, 1.0f, 0.0f);
    const auto before = renderFrames(engine, 128);
    engine.fadeOutAllVoices();
    const auto after = renderFrames(engine, 512);

    EXPECT_LE(largestStep(joined(before, after), 1), 1.01f * 3 * 0.25f * kCentre / VoicePool::kFadeFrames);
    EXPECT_EQ(soundingFrames(after, 0.0f), VoicePool::kFadeFrames);
    EXPECT_EQ(engine.activeVoiceCount(), 0);
    engine.play(sound, 1.0f, 0.0f);
    EXPECT_NEAR(renderFrames(engine, 16)[2 * 8], 0.25f * kCentre, 1e-6) << "the sound still plays afterwards";
}

// The sound's samples must stay until its fade is over. The next sound is added while the fade
// still runs; were the old samples freed already, the new ones could take their memory and the
// fading voice would play them.
TEST_F(VoiceFade, ReleasedSoundsAreFreedOnlyAfterTheirFade) {
    constexpr float kFade = VoicePool::kFadeFrames;
    float previous = 0.0f;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const float level = round % 2 ? 0.5f : 0.125f;
        const SoundHandle sound = engine.addSound(constantSound(level, 4096));
        engine.play(sound, 1.0f, 0.0f);
        const auto playing = renderFrames(engine, 64);
        // The previous sound's voice is 120 frames into its fade at the first frame.
        const float fading = round == 0 ? 0.0f : previous * kCentre * (kFade - 120.0f) / kFade;
        EXPECT_NEAR(playing[0], level * kCentre + fading, 1e-4);
        engine.disposeSound(sound);
        renderFrames(engine, 120);
        previous = level;
    }
}

}  // namespace
}  // namespace tocko::audio
