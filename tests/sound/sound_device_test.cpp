// A key event through the real output path: SDL's disk driver writes what the device would play
// (headerless float32 stereo at 44100 Hz, paced in real time) into a file.
#include "app/sound/host_event_dispatch.h"

#include "audio/signal_measures.h"
#include "sound/sound_fixture.h"
#include "tests/qt_application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include "channel/window_protocol.h"

namespace {
const std::string kKeyboardEventName{tocko::channel::window::kKeyboardEvent};
}  // namespace

namespace tocko {
namespace {

std::vector<float> readFloats(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

TEST(SoundEngineDiskOutputTest, KeyPressIsHeardInTheDeviceOutput) {
    tocko::testing::qtApplication();
    const test_support::SoundDataRoot data;
    const std::string output = data.path().toStdString() + "/device-output.raw";
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QByteArray::fromStdString(output));

    TockoSoundEngine engine(data.path(), TockoSoundEngine::Output::Device);
    HostEventDispatch dispatch(engine, {[] { return HostEventDispatch::LiveValues{}; }, {}, {}, {}});
    ASSERT_EQ(test_support::errorOf(engine.preloadPack(HostEventDispatch::LiveValues{}.pack)), std::nullopt);
    ASSERT_FALSE(engine.failed());
    ASSERT_EQ(engine.audio().bufferFrames(), 512);

    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const channel::Map press{{"category", "alpha"}, {"down", true}, {"pan", 0.0}};
    ASSERT_EQ(dispatch.handleWindowsEvent({kKeyboardEventName, press}), std::nullopt);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    QCoro::waitFor(engine.dispose());

    const std::vector<float> samples = readFloats(output);
    ASSERT_GT(samples.size(), 2u * audio::kSampleRate / 2) << "the device wrote less than half a second";
    const float threshold = 0.1f * static_cast<float>(test_support::kAmplitude);
    const long onset = audio::test_support::firstFrameAbove(samples, threshold);
    ASSERT_GT(onset, 0) << "no sound in the output";
    // Silence until the press, about 200 ms after the device opened.
    EXPECT_GT(onset, audio::kSampleRate / 10);
    EXPECT_GT(audio::test_support::peak(samples), 0.5f * static_cast<float>(test_support::kAmplitude));
    EXPECT_GT(audio::test_support::soundingFrames(samples, threshold), test_support::kSoundFrames / 2);
}

}  // namespace
}  // namespace tocko
