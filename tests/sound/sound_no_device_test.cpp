// Starts with SDL_AUDIODRIVER naming a driver that does not exist, so no output opens; then the
// test makes SDL's dummy driver available, as a device that appears would.
#include "app/sound/sound_engine.h"

#include "sound/sound_fixture.h"
#include "tests/qt_application.h"

#include <gtest/gtest.h>

namespace tocko {
namespace {

using audio::Filter;
using test_support::errorOf;
using testing::runEventsUntil;

TEST(SoundEngineWithoutDeviceTest, MissingOutputIsSaidOnceAndSoundComesBackWhenOneOpens) {
    tocko::testing::qtApplication();
    const test_support::SoundDataRoot data;
    const SoundPackPtr piano = builtInPacks()[kDefaultPackIndex];
    TockoSoundEngine engine(data.path(), TockoSoundEngine::Output::Device);
    QStringList notices;
    QObject::connect(engine.output(), &OutputFollower::noticeRequested,
                     [&notices](const QString& text) { notices.append(text); });

    // The preload finishes without an error and the engine runs; only the output is missing.
    EXPECT_EQ(errorOf(engine.preloadPack(piano)), std::nullopt);
    EXPECT_FALSE(engine.failed());
    EXPECT_TRUE(engine.audio().isRunning());
    EXPECT_EQ(engine.currentPackId(), piano->id);
    ASSERT_TRUE(runEventsUntil([&] { return !notices.isEmpty(); }));
    EXPECT_EQ(notices.front(),
              "No sound device could be opened. TockoTap keeps trying and plays again as soon as one is connected.");
    EXPECT_FALSE(engine.output()->current().has_value());
    EXPECT_FALSE(engine.output()->latency().has_value());

    // Tone changes apply to the running mix meanwhile.
    engine.configureTone(1.5, -0.5);
    EXPECT_EQ(engine.toneX(), 1.0);
    EXPECT_NEAR(engine.audio().filterParameter(Filter::Equalizer, 3), 0.42, 0.006);

    // An output becomes available: a later attempt opens it, without a restart and without a
    // second notice. (The worker is idle here: the notice comes between two attempts.)
    qputenv("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(runEventsUntil([&] { return engine.output()->current().has_value(); }));
    EXPECT_EQ(*engine.output()->current(), QString()) << "the system default";
    ASSERT_TRUE(engine.output()->latency().has_value());
    EXPECT_NEAR(engine.output()->latency()->bufferMs,
                audio::outputTiming(audio::kDefaultLatencyChoice).periodFrames * 1000.0 / 44100, 0.01);
    EXPECT_FALSE(engine.output()->latency()->onServer) << "SDL's dummy driver has no server";
    EXPECT_FALSE(engine.output()->latency()->serverMs().has_value());
    QCoro::waitFor(engine.playCategory(sound::kAlpha, true, piano, false, 0.0, 1.0, 0.5));
    EXPECT_TRUE(runEventsUntil([&] { return engine.audio().activeVoiceCount() == 1; }))
        << "the key is mixed on the output that opened";
    EXPECT_EQ(notices.size(), 1);

    QCoro::waitFor(engine.dispose());
    EXPECT_FALSE(engine.audio().isRunning());
}

}  // namespace
}  // namespace tocko
