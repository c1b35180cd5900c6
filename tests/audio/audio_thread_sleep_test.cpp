// While nothing plays, a device's callback sleeps instead of writing silence block after block;
// a play, or the device closing, wakes it at once, and the play is mixed in the first block after.

#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio/mixer.h"
#include "audio/sample_buffer.h"
#include "audio/signal_measures.h"
#include "audio/wav_fixture.h"

namespace tocko::audio {
namespace {

using namespace std::chrono_literals;
using namespace test_support;

constexpr int kBlock = 512;
// Whole blocks of rest after which a device sleeps, and one fewer.
constexpr int kRestBlocksToSleep = int((Mixer::kSleepAfterRestFrames + kBlock - 1) / kBlock);

MixerCommand playCommand(const SampleBuffer& sound) {
    return {.kind = MixerCommand::Kind::StartVoice, .voice = 1, .sound = &sound, .value = 1.0f, .leftGain = 1.0f,
            .rightGain = 1.0f};
}

void renderBlocks(Mixer& mixer, int blocks) {
    std::vector<float> block(2 * kBlock);
    for (int index = 0; index < blocks; ++index) mixer.render(block.data(), kBlock);
}

// Renders until the mixer rests, then `blocks` more.
void restFor(Mixer& mixer, int blocks) {
    for (int index = 0; index < 1000 && !mixer.resting(); ++index) renderBlocks(mixer, 1);
    ASSERT_TRUE(mixer.resting());
    renderBlocks(mixer, blocks);
}

struct SleepCase {
    const char* name;
    Mixer::Silence silence;
    // Runs on a mixer whose effects are on and a loud sound has ended.
    std::function<void(Mixer&, std::atomic<bool>& stop, const SampleBuffer& sound)> before;
    bool sleeps;
};

void PrintTo(const SleepCase& sleepCase, std::ostream* out) { *out << sleepCase.name; }

class WhenToSleep : public ::testing::TestWithParam<SleepCase> {};

TEST_P(WhenToSleep, OnlyALongRestWithNothingToDoSleeps) {
    const SampleBuffer sound(noiseSound(0.8f, 4096));
    Mixer mixer(GetParam().silence);
    for (Filter filter : {Filter::Equalizer, Filter::BassBoost, Filter::Limiter})
        mixer.post({.kind = MixerCommand::Kind::ActivateFilter, .filter = filter});
    mixer.post(playCommand(sound));
    renderBlocks(mixer, 4);
    std::atomic<bool> stop{false};
    GetParam().before(mixer, stop, sound);

    // A short limit: a wrong sleep costs the test a millisecond, not a hang.
    EXPECT_EQ(mixer.sleepWhileResting(stop, 1), GetParam().sleeps);
    EXPECT_FALSE(mixer.asleep());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhenToSleep,
    ::testing::Values(
        SleepCase{"RestedLongEnough", Mixer::Silence::Skip,
                  [](Mixer& mixer, auto&, auto&) { restFor(mixer, kRestBlocksToSleep); }, true},
        SleepCase{"RestedOneBlockTooShort", Mixer::Silence::Skip,
                  [](Mixer& mixer, auto&, auto&) { restFor(mixer, kRestBlocksToSleep - 1); }, false},
        SleepCase{"APlayIsWaiting", Mixer::Silence::Skip,
                  [](Mixer& mixer, auto&, const SampleBuffer& sound) {
                      restFor(mixer, kRestBlocksToSleep);
                      mixer.post(playCommand(sound));
                  },
                  false},
        SleepCase{"AToneChangeIsWaiting", Mixer::Silence::Skip,
                  [](Mixer& mixer, auto&, auto&) {
                      restFor(mixer, kRestBlocksToSleep);
                      mixer.post({.kind = MixerCommand::Kind::SetFilterParameter, .filter = Filter::BassBoost,
                                  .number = bass_boost_parameter::kBoost, .value = 6.0f});
                  },
                  false},
        SleepCase{"TheDeviceIsClosing", Mixer::Silence::Skip,
                  [](Mixer& mixer, std::atomic<bool>& stop, auto&) {
                      restFor(mixer, kRestBlocksToSleep);
                      stop = true;
                  },
                  false},
        SleepCase{"AVoiceSounds", Mixer::Silence::Skip,
                  [](Mixer& mixer, auto&, const SampleBuffer& sound) {
                      restFor(mixer, kRestBlocksToSleep);
                      mixer.post(playCommand(sound));
                      renderBlocks(mixer, 1);
                  },
                  false},
        SleepCase{"EffectsThatNeverRest", Mixer::Silence::Run,
                  [](Mixer& mixer, auto&, auto&) { renderBlocks(mixer, 4 * kRestBlocksToSleep); }, false}),
    [](const ::testing::TestParamInfo<SleepCase>& info) { return std::string(info.param.name); });

bool waitUntil(const std::function<bool()>& condition) {
    // Only a hang reaches this.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Stands in for SDL's audio thread: sleeps while the mix rests (far longer than any test waits,
// so only a wake ends the sleep), renders a block, and notes the first block that held sound.
class DeviceThread {
public:
    explicit DeviceThread(Mixer& mixer) : mixer_(mixer), thread_([this] { run(); }) {}
    ~DeviceThread() {
        stop.store(true);
        mixer_.wakeSleeper();
        thread_.join();
    }

    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> heard{false};
    // Whether the first block with sound was the first one rendered after a sleep.
    std::atomic<bool> heardRightAfterASleep{false};

private:
    void run() {
        std::vector<float> block(2 * kBlock);
        while (!stop.load()) {
            const bool slept = mixer_.sleepWhileResting(stop, 600'000);
            mixer_.render(block.data(), kBlock);
            if (!heard && firstFrameAbove(block, 0.01f) >= 0) {
                heardRightAfterASleep = slept;
                heard = true;
            }
        }
        finished = true;
    }

    Mixer& mixer_;
    std::thread thread_;
};

TEST(AudioThreadSleep, APlayWakesASleepingDeviceAndIsMixedInItsFirstBlock) {
    const SampleBuffer sound(constantSound(0.5f, 4096));
    Mixer mixer;
    DeviceThread device(mixer);
    ASSERT_TRUE(waitUntil([&] { return mixer.asleep(); })) << "the device never slept";

    mixer.post(playCommand(sound));
    ASSERT_TRUE(waitUntil([&] { return device.heard.load(); })) << "the play did not wake the device";
    EXPECT_TRUE(device.heardRightAfterASleep);
    // Once the sound is over, the device sleeps again.
    EXPECT_TRUE(waitUntil([&] { return mixer.activeVoiceCount() == 0 && mixer.asleep(); }));
}

TEST(AudioThreadSleep, AClosingDeviceIsWokenAndStops) {
    Mixer mixer;
    DeviceThread device(mixer);
    ASSERT_TRUE(waitUntil([&] { return mixer.asleep(); }));

    device.stop = true;
    mixer.wakeSleeper();
    EXPECT_TRUE(waitUntil([&] { return device.finished.load(); })) << "the sleeping device never woke to close";
}

}  // namespace
}  // namespace tocko::audio
