#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>

#include <gtest/gtest.h>

#include "audio/audio_engine.h"
#include "audio/signal_measures.h"
#include "audio/wav_fixture.h"

namespace tocko::audio {
namespace {

using namespace test_support;

constexpr float kCentre = 0.70710678f;  // each side's share of a centred voice
// The last left sample of a 512-frame block: a voice stopped or stolen at its start has faded out.
constexpr int kPastTheFade = 2 * 511;

// An offline engine with no filters, so that the mix can be read sample by sample.
class VoiceMixing : public ::testing::Test {
protected:
    void SetUp() override { engine.initOffline(512); }

    AudioEngine engine{""};
};

TEST_F(VoiceMixing, VolumeIsALinearGain) {
    const SoundHandle sound = engine.addSound(constantSound(0.25f, 2048));
    for (float volume : {0.0f, 0.5f, 1.0f, 2.2f, 3.0f}) {
        SCOPED_TRACE(volume);
        engine.play(sound, volume, 0.0f);
        const auto out = renderFrames(engine, 512);
        EXPECT_NEAR(out[0], 0.25f * volume * kCentre, 1e-6);
        EXPECT_NEAR(out[511 * 2 + 1], 0.25f * volume * kCentre, 1e-6);
        renderFrames(engine, 2048);
    }
}

struct PanCase {
    float pan;
    float expectedLeft;
    float expectedRight;
};

class PanLaw : public VoiceMixing, public ::testing::WithParamInterface<PanCase> {};

TEST_P(PanLaw, MovesEnergyBetweenSidesWithConstantPower) {
    const PanCase c = GetParam();
    engine.play(engine.addSound(constantSound(1.0f, 1024)), 1.0f, c.pan);
    const auto out = renderFrames(engine, 512);
    EXPECT_NEAR(out[100], c.expectedLeft, 1e-5);
    EXPECT_NEAR(out[101], c.expectedRight, 1e-5);
    EXPECT_NEAR(out[100] * out[100] + out[101] * out[101], 1.0f, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PanLaw,
    ::testing::Values(PanCase{-1.0f, 1.0f, 0.0f}, PanCase{-3.0f, 1.0f, 0.0f},
                      PanCase{-0.45f, std::cos(0.55f * std::numbers::pi_v<float> / 4),
                              std::sin(0.55f * std::numbers::pi_v<float> / 4)},
                      PanCase{0.0f, kCentre, kCentre},
                      PanCase{0.5f, std::cos(1.5f * std::numbers::pi_v<float> / 4),
                              std::sin(1.5f * std::numbers::pi_v<float> / 4)},
                      PanCase{1.0f, 0.0f, 1.0f}, PanCase{7.0f, 0.0f, 1.0f}));

TEST_F(VoiceMixing, SpeedShortensTheSoundAndRaisesItsPitch) {
    const SoundHandle sound = engine.addSound(stereoSound(sine(441.0, 0.5, kSampleRate, kSampleRate)));
    for (float speed : {0.8f, 1.0f, 1.2f}) {
        SCOPED_TRACE(speed);
        // As the sound engine does it: start the voice, then set its speed before it is mixed.
        engine.setRelativePlaySpeed(engine.play(sound, 1.0f, 0.0f), speed);
        const auto out = renderFrames(engine, 2 * kSampleRate);
        EXPECT_NEAR(soundingFrames(out, 1e-4f), kSampleRate / speed, 3);
        const auto left = channel(out, kLeft);
        EXPECT_GT(powerAt(left, 441.0 * speed), 100.0 * powerAt(left, 441.0 * speed * 1.1));
    }
}

TEST_F(VoiceMixing, SpeedGivenToPlayMatchesSpeedSetAfterwards) {
    const SoundHandle sound = engine.addSound(stereoSound(sine(441.0, 0.5, kSampleRate, 10000)));
    engine.play(sound, 1.0f, 0.0f, 1.2f);
    const auto direct = renderFrames(engine, 10000);
    engine.setRelativePlaySpeed(engine.play(sound, 1.0f, 0.0f), 1.2f);
    EXPECT_EQ(renderFrames(engine, 10000), direct);
}

TEST_F(VoiceMixing, VoiceStartedBetweenBlocksIsHeardFromTheNextBlocksFirstFrame) {
    const SoundHandle sound = engine.addSound(constantSound(0.5f, 4096));
    renderFrames(engine, 512);
    std::vector<float> partial(2 * 300);
    engine.render(partial.data(), 300);  // leaves the stream off the block grid

    engine.play(sound, 1.0f, 0.0f);
    const auto out = renderFrames(engine, 512);

    EXPECT_NEAR(out[0], 0.5f * kCentre, 1e-6);
    EXPECT_NEAR(out[1], 0.5f * kCentre, 1e-6);
}

TEST_F(VoiceMixing, NoMoreThanTheLimitSoundAndTheOldestMakeRoom) {
    const SoundHandle loud = engine.addSound(constantSound(0.5f, 44100));
    const SoundHandle quiet = engine.addSound(constantSound(0.001f, 44100));
    engine.play(loud, 1.0f, 0.0f);  // the oldest: stolen first
    for (int voice = 0; voice < 99; ++voice) engine.play(quiet, 1.0f, 0.0f);

    const auto out = renderFrames(engine, 512);

    EXPECT_EQ(engine.activeVoiceCount(), 64);
    EXPECT_NEAR(out[kPastTheFade], 64 * 0.001f * kCentre, 1e-5);

    engine.setMaxActiveVoiceCount(8);
    const auto limited = renderFrames(engine, 512);
    EXPECT_EQ(engine.activeVoiceCount(), 8);
    EXPECT_NEAR(limited[kPastTheFade], 8 * 0.001f * kCentre, 1e-6);
}

TEST_F(VoiceMixing, VoiceLimitOutsideOneToSixtyFourIsRefused) {
    for (int limit : {0, -1, 65}) EXPECT_THROW(engine.setMaxActiveVoiceCount(limit), AudioError) << limit;
}

TEST_F(VoiceMixing, FinishedVoicesEnd) {
    engine.play(engine.addSound(constantSound(0.5f, 100)), 1.0f, 0.0f);
    const auto out = renderFrames(engine, 1024);
    EXPECT_EQ(soundingFrames(out, 0.0f), 100);
    EXPECT_EQ(engine.activeVoiceCount(), 0);
}

TEST_F(VoiceMixing, DisposingASoundStopsItsVoicesAndRefusesItsHandle) {
    const SoundHandle sound = engine.addSound(constantSound(0.5f, 44100));
    const SoundHandle other = engine.addSound(constantSound(0.125f, 44100));
    engine.play(sound, 1.0f, 0.0f);
    engine.play(other, 1.0f, 0.0f);
    renderFrames(engine, 512);

    EXPECT_TRUE(engine.disposeSound(sound));
    const auto out = renderFrames(engine, 512);

    EXPECT_NEAR(out[kPastTheFade], 0.125f * kCentre, 1e-6);
    EXPECT_EQ(engine.activeVoiceCount(), 1);
    EXPECT_EQ(engine.play(sound, 1.0f, 0.0f), 0u);
    EXPECT_FALSE(engine.disposeSound(sound));
    engine.setRelativePlaySpeed(1234, 1.1f);  // an unknown voice is ignored
}

TEST_F(VoiceMixing, PlayRacingTheReleaseIsSilent) {
    const SoundHandle sound = engine.addSound(constantSound(0.5f, 44100));
    // Both happen before the audio thread sees either.
    EXPECT_NE(engine.play(sound, 1.0f, 0.0f), 0u);
    engine.disposeSound(sound);
    EXPECT_EQ(engine.play(sound, 1.0f, 0.0f), 0u);

    EXPECT_EQ(peak(renderFrames(engine, 1024)), 0.0f);
}

TEST_F(VoiceMixing, DisposeAllSilencesEverything) {
    const SoundHandle first = engine.addSound(constantSound(0.5f, 44100));
    const SoundHandle second = engine.addSound(constantSound(0.5f, 44100));
    engine.play(first, 1.0f, 0.0f);
    engine.play(second, 1.0f, 0.5f);
    engine.disposeAll();
    EXPECT_EQ(peak(renderFrames(engine, 512)), 0.0f);
    EXPECT_FALSE(engine.disposeSound(first));
    EXPECT_EQ(engine.play(second, 1.0f, 0.0f), 0u);
}

TEST_F(VoiceMixing, NothingPlaysWithoutARunningEngine) {
    AudioEngine stopped("");
    const SoundHandle sound = stopped.addSound(constantSound(0.5f, 100));
    EXPECT_EQ(stopped.play(sound, 1.0f, 0.0f), 0u);
    EXPECT_EQ(stopped.play(0, 1.0f, 0.0f), 0u);
    EXPECT_FALSE(stopped.isRunning());

    engine.deinit();
    EXPECT_FALSE(engine.isRunning());
    EXPECT_THROW(renderFrames(engine, 512), AudioError);
    engine.initOffline(256);
    EXPECT_EQ(engine.bufferFrames(), 256);
}

// Sounds whose sides are alike keep one array for both; sides that part only late, or only once
// a bad sample is cleaned, must still play apart.
TEST_F(VoiceMixing, EachSideOfAStereoSoundPlaysOnItsOwnSide) {
    const struct {
        const char* what;
        float lateLeft, lateRight;  // the sides from frame 300 on; alike before
    } cases[] = {
        {"alike throughout", 0.5f, 0.5f},
        {"parting late", 0.5f, -0.25f},
        {"one side not a number", std::nanf(""), 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SoundData data = constantSound(0.2f, 1024);
        for (int frame = 300; frame < 1024; ++frame) {
            data.samples[2 * frame] = c.lateLeft;
            data.samples[2 * frame + 1] = c.lateRight;
        }
        engine.play(engine.addSound(std::move(data)), 1.0f, 0.0f);
        const auto out = renderFrames(engine, 512);
        const float left = std::isfinite(c.lateLeft) ? c.lateLeft : 0.0f;
        EXPECT_NEAR(out[2 * 100], 0.2f * kCentre, 1e-6);
        EXPECT_NEAR(out[2 * 100 + 1], 0.2f * kCentre, 1e-6);
        EXPECT_NEAR(out[2 * 400], left * kCentre, 1e-6);
        EXPECT_NEAR(out[2 * 400 + 1], c.lateRight * kCentre, 1e-6);
        renderFrames(engine, 2048);
    }
}

TEST_F(VoiceMixing, OddValuesArePlayedSafely) {
    const SoundHandle sound = engine.addSound(constantSound(0.5f, 1000));
    engine.play(sound, std::nanf(""), std::nanf(""), std::nanf(""));
    engine.play(sound, -1.0f, 0.0f, -2.0f);
    engine.setRelativePlaySpeed(engine.play(sound, 1.0f, 0.0f), INFINITY);
    engine.play(engine.addSound(SoundData{}), 1.0f, 0.0f);
    const auto out = renderFrames(engine, 2048);
    for (float sample : out) ASSERT_TRUE(std::isfinite(sample));
    EXPECT_NEAR(out[0], 0.5f * kCentre, 1e-6);
}

TEST_F(VoiceMixing, MixStampsNoteTheBlockThatFirstMixedEachTaggedVoice) {
    const SoundHandle sound = engine.addSound(constantSound(0.5f, 2000));
    engine.play(sound, 1.0f, 0.0f, 1.0f, 7);
    renderFrames(engine, 512);
    EXPECT_TRUE(engine.takeMixStamps().empty());  // off by default

    engine.enableMixStamps(true);
    engine.play(sound, 1.0f, 0.0f, 1.0f, 41);
    engine.play(sound, 1.0f, 0.0f, 1.0f, 0);  // untagged
    const auto before = std::chrono::steady_clock::now().time_since_epoch().count();
    renderFrames(engine, 512);
    const auto after = std::chrono::steady_clock::now().time_since_epoch().count();
    renderFrames(engine, 512);
    engine.play(sound, 1.0f, 0.0f, 1.0f, 42);
    renderFrames(engine, 512);

    const auto stamps = engine.takeMixStamps();
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_EQ(stamps[0].tag, 41u);
    EXPECT_GE(stamps[0].mixedAtNs, before);
    EXPECT_LE(stamps[0].mixedAtNs, after);
    EXPECT_EQ(stamps[1].tag, 42u);
    EXPECT_GT(stamps[1].mixedAtNs, stamps[0].mixedAtNs);
    EXPECT_TRUE(engine.takeMixStamps().empty());
}

// The settings page's meter keeps its own figures from the same stamps: it never takes a stamp the
// latency probe is waiting for, and off it keeps nothing.
TEST_F(VoiceMixing, MixDelayMeterMeasuresAskingToMixingBesideTheProbe) {
    const SoundHandle sound = engine.addSound(constantSound(0.5f, 2000));
    engine.play(sound, 1.0f, 0.0f, 1.0f, 1);
    renderFrames(engine, 512);
    EXPECT_EQ(engine.recentMixDelayMs(), std::nullopt) << "the meter is off";

    engine.enableMixDelayMeter(true);
    const auto asked = std::chrono::steady_clock::now();
    engine.play(sound, 1.0f, 0.0f, 1.0f, 2);
    renderFrames(engine, 512);
    const double spentMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
    const std::optional<double> delay = engine.recentMixDelayMs();
    ASSERT_TRUE(delay.has_value());
    EXPECT_GE(*delay, 0.0);
    EXPECT_LE(*delay, spentMs);

    engine.enableMixStamps(true);
    engine.play(sound, 1.0f, 0.0f, 1.0f, 3);
    renderFrames(engine, 512);
    const auto stamps = engine.takeMixStamps();
    ASSERT_EQ(stamps.size(), 1u) << "the probe gets its stamp";
    EXPECT_EQ(stamps[0].tag, 3u);
    EXPECT_GE(stamps[0].mixedAtNs, stamps[0].postedAtNs);
    EXPECT_TRUE(engine.recentMixDelayMs().has_value());

    engine.enableMixDelayMeter(false);
    EXPECT_EQ(engine.recentMixDelayMs(), std::nullopt);
}

}  // namespace
}  // namespace tocko::audio
