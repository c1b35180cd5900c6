// A key event through the real output path: SDL's disk driver writes what the device would play
// (headerless float32 stereo at 44100 Hz, paced in real time) into a file.
#include "app/sound/host_event_dispatch.h"

#include "audio/signal_measures.h"
#include "sound/sound_fixture.h"
#include "tests/qt_application.h"

#include <gtest/gtest.h>

#include "channel/window_protocol.h"

namespace {
const std::string kKeyboardEventName{tocko::channel::window::kKeyboardEvent};
}  // namespace

namespace tocko {
namespace {

TEST(SoundEngineDiskOutputTest, KeyPressIsHeardInTheDeviceOutput) {
    tocko::testing::qtApplication();
    const test_support::SoundDataRoot data;
    const std::string output = data.path().toStdString() + "/device-output.raw";
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QByteArray::fromStdString(output));

    TockoSoundEngine engine(data.path(), TockoSoundEngine::Output::Device);
    HostEventDispatch dispatch(engine);
    ASSERT_EQ(test_support::errorOf(engine.preloadPack(HostEventDispatch::LiveValues{}.pack)), std::nullopt);
    ASSERT_FALSE(engine.failed());
    // The device opens with the default choice's period.
    ASSERT_TRUE(tocko::testing::runEventsUntil([&] {
        return engine.audio().bufferFrames() == audio::outputTiming(audio::kDefaultLatencyChoice).periodFrames;
    }));

    ASSERT_TRUE(audio::test_support::waitForDiskFrames(output, audio::kSampleRate / 5)) << "the device writes";
    const long atPress = audio::test_support::diskFrames(output);
    const channel::Map press{{"category", "alpha"}, {"down", true}, {"pan", 0.0}};
    ASSERT_EQ(dispatch.handleWindowsEvent({kKeyboardEventName, press}), std::nullopt);
    ASSERT_TRUE(audio::test_support::waitForDiskFrames(output, atPress + test_support::kSoundFrames + 8192));
    QCoro::waitFor(engine.dispose());

    const std::vector<float> samples = audio::test_support::diskOutput(output);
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
