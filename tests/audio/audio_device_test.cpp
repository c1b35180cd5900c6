// Runs the engine on real SDL output devices: the disk driver, which writes the stream to a file
// in real time, and the dummy driver, which consumes it silently.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "audio/audio_engine.h"
#include "audio/signal_measures.h"

namespace tocko::audio {
namespace {

using namespace std::chrono_literals;

SoundData burst(float level, int frames) { return SoundData{std::vector<float>(2 * frames, level)}; }

TEST(AudioDevice, DiskDriverReceivesThePlayedSoundAtItsLevel) {
    const auto file = std::filesystem::temp_directory_path() / ("tocko-disk-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    AudioEngine engine("");

    engine.init(512);
    ASSERT_TRUE(engine.isRunning());
    EXPECT_EQ(engine.bufferFrames(), 512);
    engine.activateFilter(Filter::Limiter);
    const SoundHandle sound = engine.addSound(burst(0.5f, 2000));
    ASSERT_TRUE(test_support::waitForDiskFrames(file, 1024)) << "the device writes silence before the play";
    const long atPlay = test_support::diskFrames(file);
    EXPECT_NE(engine.play(sound, 1.0f, -1.0f), 0u);
    // The sound, behind what the device and the file's buffer still hold at the play.
    ASSERT_TRUE(test_support::waitForDiskFrames(file, atPlay + 2000 + 8192));
    engine.deinit();

    const auto samples = test_support::diskOutput(file);
    std::filesystem::remove(file);
    const long onset = test_support::firstFrameAbove(samples, 0.01f);
    ASSERT_GE(onset, 0) << "no sound in " << samples.size() / 2 << " frames";
    EXPECT_GT(onset, 512);  // after the silence written before the play
    // The voice sits hard left at its own level, behind the limiter's look-ahead.
    EXPECT_NEAR(samples[2 * (onset + 100)], 0.5f, 1e-6);
    EXPECT_EQ(samples[2 * (onset + 100) + 1], 0.0f);
    EXPECT_EQ(test_support::soundingFrames(samples, 0.01f), 2000);
}

TEST(AudioDevice, DummyDriverRunsTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine engine("");
    engine.init(512);
    ASSERT_TRUE(engine.isRunning());

    // A busy machine may hold the audio thread back; the budgets are generous on purpose.
    const auto waitWhileVoicesAre = [&](int count) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (engine.activeVoiceCount() == count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
    };
    engine.play(engine.addSound(burst(0.5f, 4410)), 1.0f, 0.0f);
    waitWhileVoicesAre(0);
    EXPECT_EQ(engine.activeVoiceCount(), 1) << "the voice never started";
    waitWhileVoicesAre(1);
    EXPECT_EQ(engine.activeVoiceCount(), 0) << "the 100 ms sound never finished";

    engine.deinit();
    EXPECT_FALSE(engine.isRunning());
    engine.init(1024);  // the engine starts again after a shutdown
    EXPECT_EQ(engine.bufferFrames(), 1024);
}

TEST(AudioDevice, NoDeviceGivesAudioErrorAndLeavesTheEngineStopped) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioEngine engine("");
    EXPECT_THROW(engine.init(512), AudioError);
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(engine.play(engine.addSound(burst(0.5f, 10)), 1.0f, 0.0f), 0u);
}

}  // namespace
}  // namespace tocko::audio
