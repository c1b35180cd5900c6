// Quitting while the sound server hangs: a PulseAudio server of the test's own is stopped
// (SIGSTOP), once while a key's sound plays and once while a device is being opened on it. SDL then
// waits for the server without end inside its calls; the engine's shutdown must still return,
// leaving the stuck worker behind after its 2 s. The time is printed; the assertion is only that
// it returns well before a hang would end (the test's own timeout).
//
// Its own program: a worker left behind stays stuck inside SDL until the server goes on.

#include "app/sound/sound_engine.h"

#include "sound/pulse_server.h"
#include "sound/sound_fixture.h"
#include "tests/qt_application.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>

namespace tocko {
namespace {

using namespace std::chrono_literals;
using testing::runEventsUntil;

// Far above the 2 s the shutdown waits, far below a hang.
constexpr qint64 kReturnsWithinMs = 10'000;

class PulseQuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::qtApplication();
        if (!test_support::pulseToolsInstalled())
            GTEST_SKIP() << "needs pulseaudio and pulseaudio-utils (debian-packages.txt)";
        ASSERT_TRUE(test_support::usePulseServerIn(folder));
        ASSERT_TRUE(server.start());
        server.loadSink(QStringLiteral("SinkA"));
        server.setDefault(QStringLiteral("SinkA"));
    }
    void TearDown() override { server.resume(); }

    // An engine playing on the default sink, a key's sound started.
    std::unique_ptr<TockoSoundEngine> playingEngine() {
        auto engine = std::make_unique<TockoSoundEngine>(data.path(), TockoSoundEngine::Output::Device);
        const SoundPackPtr pack = builtInPacks()[kDefaultPackIndex];
        EXPECT_EQ(test_support::errorOf(engine->preloadPack(pack)), std::nullopt);
        EXPECT_TRUE(runEventsUntil([&] { return engine->output()->current().has_value(); }));
        QCoro::waitFor(engine->playKey(true, Qt::Key_A, pack, 1.0, 1.0));
        return engine;
    }

    // Disposes and destroys the engine as the program's quit does; how long that took.
    static qint64 quit(std::unique_ptr<TockoSoundEngine> engine, bool& leftBehind) {
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(engine->dispose());
        leftBehind = engine->output()->abandoned();
        engine.reset();
        return clock.elapsed();
    }

    QTemporaryDir folder;
    test_support::SoundDataRoot data;
    test_support::SoundServer server{folder};
};

TEST_F(PulseQuitTest, QuitReturnsWhenTheServerStopsWhilePlayingAndDuringAnOpen) {
    bool leftBehind = false;

    // Stopped while a key sounds: closing the device waits for the server.
    std::unique_ptr<TockoSoundEngine> engine = playingEngine();
    server.pause();
    const qint64 whilePlaying = quit(std::move(engine), leftBehind);
    std::cout << "[ figure ] server stopped while playing: quit returned after " << whilePlaying << " ms"
              << (leftBehind ? " (worker left behind)" : "") << std::endl;
    EXPECT_LT(whilePlaying, kReturnsWithinMs);
    server.resume();

    // Stopped, then a new period asked for: the device opening for it waits for the server.
    engine = playingEngine();
    server.pause();
    engine->chooseLatency(audio::LatencyChoice::Lowest);
    const qint64 duringOpen = quit(std::move(engine), leftBehind);
    std::cout << "[ figure ] server stopped during an open: quit returned after " << duringOpen << " ms"
              << (leftBehind ? " (worker left behind)" : "") << std::endl;
    EXPECT_LT(duringOpen, kReturnsWithinMs);
    EXPECT_TRUE(leftBehind) << "the open did not wait for the stopped server: the test did not reach the stuck path";
}

}  // namespace
}  // namespace tocko
