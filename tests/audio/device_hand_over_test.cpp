// The mix moving from one output device to the next, as the mixer sees it: the old device plays
// out the fades of the voices sounding at the hand-over and is silent from then on; voices
// started after it sound only on the new device, once; a start that waited too long for a
// device is dropped.

#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio/mixer.h"
#include "audio/sample_buffer.h"
#include "audio/signal_measures.h"
#include "audio/voice_pool.h"

namespace tocko::audio {
namespace {

using namespace test_support;

constexpr int kBlock = 512;

class DeviceHandOver : public ::testing::Test {
protected:
    // Two sounds told apart by their level, long enough to outlast every block rendered here.
    SampleBuffer early{SoundData{std::vector<float>(2 * 44100, 0.25f)}};
    SampleBuffer late{SoundData{std::vector<float>(2 * 44100, 0.5f)}};
    Mixer mixer;
    VoiceHandle lastVoice = 0;

    void start(const SampleBuffer& sound) {
        mixer.post({.kind = MixerCommand::Kind::StartVoice, .voice = ++lastVoice, .sound = &sound,
                    .value = 1.0f, .leftGain = 1.0f, .rightGain = 1.0f});
    }
    void handOver(std::uint32_t generation) {
        mixer.post({.kind = MixerCommand::Kind::HandOver, .number = int(generation)});
    }
    std::vector<float> render(std::uint32_t generation, int frames = kBlock) {
        std::vector<float> out(2 * frames, -1.0f);
        mixer.render(out.data(), frames, generation);
        return out;
    }
};

TEST_F(DeviceHandOver, OldDeviceFadesWhatSoundsAndTheNewOnePlaysWhatCameAfterOnce) {
    handOver(1);
    start(early);
    const auto first = render(1);
    EXPECT_FLOAT_EQ(first[2 * 100], 0.25f) << "the first device plays";

    handOver(2);
    start(late);  // a key pressed while the next device opens
    const auto fading = render(1);
    EXPECT_NEAR(fading[0], 0.25f, 0.25f / VoicePool::kFadeFrames * 1.01f) << "the fade starts where the voice was";
    EXPECT_EQ(soundingFrames(fading, 0.0f), VoicePool::kFadeFrames);
    EXPECT_LT(peak(fading), 0.26f) << "the later voice is not played on the old device";

    const auto afterwards = render(1, 3 * kBlock);
    EXPECT_EQ(peak(afterwards), 0.0f) << "the old device is silent once handed over from";

    const auto next = render(2);
    EXPECT_FLOAT_EQ(next[0], 0.5f) << "the later voice starts from its beginning on the new device";
    EXPECT_FLOAT_EQ(next[2 * (kBlock - 1)], 0.5f) << "and alone: the early one ended on the old device";
    EXPECT_EQ(mixer.generation(), 2u);
    EXPECT_EQ(mixer.activeVoiceCount(), 1);
}

TEST_F(DeviceHandOver, LostDeviceLeavesTheHandOverToTheNewDevice) {
    handOver(1);
    start(early);
    render(1);
    // The first device is gone and renders nothing more; the next one finds everything queued.
    handOver(2);
    start(late);
    const auto next = render(2);
    EXPECT_NEAR(next[0], 0.75f, 0.25f / VoicePool::kFadeFrames * 1.01f) << "the early voice fades on the new device";
    EXPECT_FLOAT_EQ(next[2 * (kBlock - 1)], 0.5f);
    EXPECT_EQ(mixer.activeVoiceCount(), 1);
}

TEST_F(DeviceHandOver, AStartThatWaitedTooLongForADeviceIsDropped) {
    handOver(1);
    render(1);
    start(early);
    // Longer than the limit: sleeping more only makes the start staler.
    std::this_thread::sleep_for(std::chrono::nanoseconds(Mixer::kStaleStartNs) + std::chrono::milliseconds(50));
    start(late);
    const auto out = render(1);
    EXPECT_FLOAT_EQ(out[0], 0.5f) << "only the fresh start plays";
    EXPECT_EQ(mixer.activeVoiceCount(), 1);
}

TEST_F(DeviceHandOver, OfflineRenderingKeepsEveryStart) {
    start(early);
    std::this_thread::sleep_for(std::chrono::nanoseconds(Mixer::kStaleStartNs) + std::chrono::milliseconds(50));
    const auto out = render(0);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}

}  // namespace
}  // namespace tocko::audio
