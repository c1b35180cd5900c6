// Runs with SDL_AUDIODRIVER naming a driver that does not exist, so opening any output fails.
#include "app/sound/sound_engine.h"

#include "sound/sound_fixture.h"
#include "tests/qt_application.h"

#include <gtest/gtest.h>

namespace tocko {
namespace {

using audio::Filter;
using test_support::errorOf;

TEST(SoundEngineWithoutDeviceTest, FailedStartLatchesSilenceForTheWholeRun) {
    tocko::testing::qtApplication();
    const test_support::SoundDataRoot data;
    const SoundPackPtr piano = builtInPacks()[kDefaultPackIndex];
    TockoSoundEngine engine(data.path(), TockoSoundEngine::Output::Device);

    // The preload finishes without an error: a run without sound reports nothing.
    EXPECT_EQ(errorOf(engine.preloadPack(piano)), std::nullopt);
    EXPECT_TRUE(engine.failed());
    EXPECT_FALSE(engine.audio().isRunning());
    EXPECT_FALSE(engine.currentPackId().has_value());
    EXPECT_TRUE(engine.cacheKeys().isEmpty());

    // An output becomes available; the engine does not try again.
    qputenv("SDL_AUDIODRIVER", "dummy");
    QCoro::waitFor(engine.playCategory(sound::kAlpha, true, piano, true, 0.0, 1.0, 0.5));
    QCoro::waitFor(engine.playKey(true, Qt::Key_Space, piano, 1.0, 0.5));
    QCoro::waitFor(engine.playMouse(true, piano, 0.5));
    EXPECT_EQ(errorOf(engine.preloadPack(piano)), std::nullopt);
    EXPECT_FALSE(engine.audio().isRunning());
    EXPECT_TRUE(engine.cacheKeys().isEmpty());

    // Tone changes are stored, not applied.
    engine.configureTone(1.5, -0.5);
    EXPECT_EQ(engine.toneX(), 1.0);
    EXPECT_EQ(engine.toneY(), 0.0);
    EXPECT_FALSE(engine.audio().isRunning());

    QCoro::waitFor(engine.dispose());
    EXPECT_TRUE(engine.failed());

    // The same output serves an engine that starts now.
    TockoSoundEngine later(data.path(), TockoSoundEngine::Output::Device);
    EXPECT_EQ(errorOf(later.preloadPack(piano)), std::nullopt);
    EXPECT_FALSE(later.failed());
    EXPECT_TRUE(later.audio().isRunning());
    EXPECT_NEAR(later.audio().filterParameter(Filter::Equalizer, 3), 0.97, 0.006);
    QCoro::waitFor(later.dispose());
}

}  // namespace
}  // namespace tocko
