// The output follower on a real PulseAudio server that the test starts for itself, with two null
// sinks, "SinkA" (the default) and "SinkB", whose monitors parec records. Keys go in as the host
// sends them; what each sink played is read back from its recording as sound onsets.
//
// The time goals (back on the default within 500 ms of the chosen sink's removal, heard again
// within 2 s of the server's restart) are printed as measured figures, not asserted: a loaded
// machine may miss them without anything being wrong. Every wait is for its event, with a
// deadline only a hang reaches.

#include "app/sound/host_event_dispatch.h"

#include "channel/window_protocol.h"
#include "sound/pulse_server.h"
#include "sound/sound_fixture.h"
#include "tests/qt_application.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>


namespace tocko {
namespace {

using namespace std::chrono_literals;
using testing::runEventsUntil;

constexpr int kRate = audio::kSampleRate;
// The test recordings play at about 0.024; the null sinks' monitors are silent otherwise.
constexpr float kOnsetLevel = 0.006f;
// A 300 ms key sound ends well within this; a quieter stretch this long separates two onsets.
constexpr long kQuietFrames = kRate / 20;

using test_support::Recorder;
using test_support::SoundServer;

QString tool(const QString& program, const QStringList& arguments) { return test_support::pulseTool(program, arguments); }

// The frames at which a sound starts after at least kQuietFrames of quiet.
std::vector<long> onsets(const std::vector<float>& interleaved) {
    std::vector<long> found;
    long quiet = kQuietFrames;
    for (long frame = 0; frame < long(interleaved.size() / 2); ++frame) {
        const bool loud = std::abs(interleaved[2 * frame]) > kOnsetLevel || std::abs(interleaved[2 * frame + 1]) > kOnsetLevel;
        if (loud && quiet >= kQuietFrames) found.push_back(frame);
        quiet = loud ? 0 : quiet + 1;
    }
    return found;
}

// How long something sounded from `from` on, in frames: the loud frames, with the dips of a wave's
// zero crossings counted in. A key's sound lasts test_support::kSoundFrames; on a busy machine the
// recording may lose a stretch or the sink fill one with silence, which splits a sound into two
// onsets or shortens it, but never makes it last as long as two.
long soundingFrames(const std::vector<float>& interleaved, long from) {
    constexpr long kDip = kRate / 200;
    long sounding = 0;
    long lastLoud = -1;
    for (long frame = std::max(from, 0L); frame < long(interleaved.size() / 2); ++frame) {
        if (std::abs(interleaved[2 * frame]) <= kOnsetLevel && std::abs(interleaved[2 * frame + 1]) <= kOnsetLevel) continue;
        sounding += lastLoud >= 0 && frame - lastLoud <= kDip ? frame - lastLoud : 1;
        lastLoud = frame;
    }
    return sounding;
}

class PulseOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::qtApplication();
        if (!test_support::pulseToolsInstalled())
            GTEST_SKIP() << "needs pulseaudio and pulseaudio-utils (debian-packages.txt)";
        ASSERT_TRUE(test_support::usePulseServerIn(folder));
        startServer();
    }

    void startServer() {
        ASSERT_TRUE(server.start()) << "the sound server did not answer";
        sinkA = server.loadSink(QStringLiteral("SinkA"));
        server.setDefault(QStringLiteral("SinkA"));
        recordA = std::make_unique<Recorder>(folder.filePath(QStringLiteral("a%1.raw").arg(recordings)), QStringLiteral("SinkA"));
        loadSinkB();
    }

    std::unique_ptr<TockoSoundEngine> startEngine(const QString& chosen) {
        auto engine = std::make_unique<TockoSoundEngine>(data.path(), TockoSoundEngine::Output::Device);
        QObject::connect(engine->output(), &OutputFollower::noticeRequested,
                         [this](const QString& text) { notices.append(text); });
        engine->chooseOutput(chosen);
        // The longest period: on a busy machine a shorter one may underrun and be opened again
        // (a new stream), and these tests follow one stream through every move.
        engine->chooseLatency(audio::LatencyChoice::Safe);
        dispatch = std::make_unique<HostEventDispatch>(
            *engine);
        EXPECT_EQ(test_support::errorOf(engine->preloadPack(HostEventDispatch::LiveValues{}.pack)), std::nullopt);
        return engine;
    }

    void press() {
        const channel::Map event{{"category", "alpha"}, {"down", true}, {"pan", 0.0}};
        dispatch->handleWindowsEvent({std::string(channel::window::kKeyboardEvent), event});
    }

    // The sink has been quiet for its last `stretch` frames: the next onset is a new key's.
    static bool quiet(const Recorder& recorder, long stretch = 4 * kQuietFrames) {
        const std::vector<float> samples = recorder.samples();
        const long frames = long(samples.size() / 2);
        if (frames < stretch) return false;
        for (long frame = frames - stretch; frame < frames; ++frame)
            if (std::abs(samples[2 * frame]) > kOnsetLevel || std::abs(samples[2 * frame + 1]) > kOnsetLevel) return false;
        return true;
    }

    // One key, heard once in `heard` and not at all in `silent` (null: the other sink is absent).
    void pressAndHear(Recorder& heard, Recorder* silent) {
        ASSERT_TRUE(runEventsUntil([&] { return quiet(heard) && (!silent || quiet(*silent)); }));
        const std::size_t heardBefore = onsets(heard.samples()).size();
        const long heardFrom = heard.frames();
        const std::size_t silentBefore = silent ? onsets(silent->samples()).size() : 0;
        press();
        ASSERT_TRUE(runEventsUntil([&] { return onsets(heard.samples()).size() > heardBefore; }));
        // Long enough for a second copy of the sound to show.
        const long seen = heard.frames();
        runEventsUntil([&] { return heard.frames() > seen + kRate / 2; });
        const long sounded = soundingFrames(heard.samples(), heardFrom);
        EXPECT_LT(sounded, test_support::kSoundFrames * 3 / 2) << "played once";
        if (silent) {
            EXPECT_EQ(onsets(silent->samples()).size(), silentBefore) << "not on the other sink";
        }
    }

    // A null sink's monitor ends with its sink; a sink loaded again gets a recorder of its own.
    void loadSinkB() {
        sinkB = server.loadSink(QStringLiteral("SinkB"));
        ++recordings;
        recordB = std::make_unique<Recorder>(folder.filePath(QStringLiteral("b%1.raw").arg(recordings)), QStringLiteral("SinkB"));
    }

    bool playsOn(TockoSoundEngine& engine, const QString& name) {
        return engine.output()->current() == name;
    }

    // The server's number for the program's one playback stream (the recorders' streams are
    // recording ones); empty when there is not exactly one.
    static QString playbackStream() {
        const QStringList lines = tool(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"),
                                                                 QStringLiteral("sink-inputs")})
                                      .split('\n', Qt::SkipEmptyParts);
        return lines.size() == 1 ? lines.front().section('\t', 0, 0) : QString();
    }

    // Counts the keys pressed and the voices the mixer started (its mix stamps), to tell whether
    // a key was dropped: one that waited too long for an output is never mixed. Stamps stay on
    // for the engine's life (the engine may go before this).
    class MixedKeys {
    public:
        explicit MixedKeys(TockoSoundEngine& engine) : audio_(engine.audio()) {
            audio_.enableMixStamps(true);
            restart();
        }
        void restart() {
            audio_.takeMixStamps();
            presses_ = 0;
            mixed_ = 0;
        }
        void pressed() { ++presses_; }
        // Waits until every key pressed so far has been mixed; false if one never is.
        bool allPlayed() {
            return runEventsUntil([&] {
                mixed_ += audio_.takeMixStamps().size();
                return mixed_ >= presses_;
            }, 5s);
        }
        std::size_t count() const { return mixed_; }
        std::size_t presses() const { return presses_; }

    private:
        audio::AudioEngine& audio_;
        std::size_t presses_ = 0;
        std::size_t mixed_ = 0;
    };

    QTemporaryDir folder;
    test_support::SoundDataRoot data;
    SoundServer server{folder};
    QString sinkA;
    QString sinkB;
    int recordings = 0;
    std::unique_ptr<Recorder> recordA;
    std::unique_ptr<Recorder> recordB;
    std::unique_ptr<HostEventDispatch> dispatch;
    QStringList notices;
};

TEST_F(PulseOutputTest, ChosenSinkIsFollowedAwayAndBackAndTheServerIsFoundAgainAfterARestart) {
    std::unique_ptr<TockoSoundEngine> engine = startEngine(QStringLiteral("SinkB"));
    ASSERT_TRUE(runEventsUntil([&] { return playsOn(*engine, QStringLiteral("SinkB")); }));
    EXPECT_TRUE(engine->output()->devices().contains(QStringLiteral("SinkA")));
    pressAndHear(*recordB, recordA.get());
    const QString stream = playbackStream();
    ASSERT_FALSE(stream.isEmpty());

    // SinkB goes away while the user types: the keys go on on the default, every one of them
    // (none waits for a new stream and is dropped as stale), and the stream is the same one,
    // moved by the server.
    MixedKeys mixed(*engine);
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        press();
        mixed.pressed();
    });
    typing.start(100);
    const std::size_t onDefault = onsets(recordA->samples()).size();
    QElapsedTimer clock;
    clock.start();
    server.unload(sinkB);
    ASSERT_TRUE(runEventsUntil([&] { return onsets(recordA->samples()).size() > onDefault; }));
    const qint64 backOnDefault = clock.elapsed();
    EXPECT_TRUE(runEventsUntil([&] { return playsOn(*engine, QString()); }));
    typing.stop();
    EXPECT_TRUE(mixed.allPlayed()) << mixed.count() << " of " << mixed.presses() << " keys played";
    EXPECT_EQ(playbackStream().toStdString(), stream.toStdString()) << "moved, not opened again";
    std::cout << "[ figure ] chosen sink removed while typing: heard on the default after " << backOnDefault
              << " ms (goal 500 ms; includes the recorder's latency and a key every 100 ms)" << std::endl;
    RecordProperty("sink_removed_to_default_ms", int(backOnDefault));
    EXPECT_TRUE(notices.contains(QStringLiteral("“SinkB” is not connected. Sounds play on the system default until it is back.")));

    // SinkB comes back while the user types: the same stream moves back to it, no key lost.
    mixed.restart();
    typing.start(100);
    clock.restart();
    loadSinkB();
    ASSERT_TRUE(runEventsUntil([&] { return playsOn(*engine, QStringLiteral("SinkB")); }));
    std::cout << "[ figure ] chosen sink added again: playing on it after " << clock.elapsed() << " ms" << std::endl;
    typing.stop();
    EXPECT_TRUE(mixed.allPlayed()) << mixed.count() << " of " << mixed.presses() << " keys played";
    EXPECT_EQ(playbackStream().toStdString(), stream.toStdString()) << "moved back, not opened again";
    pressAndHear(*recordB, recordA.get());

    // The user picks the system default, then SinkB again: the same stream moves each time.
    engine->chooseOutput(QString());
    ASSERT_TRUE(runEventsUntil([&] { return playsOn(*engine, QString()); }));
    pressAndHear(*recordA, recordB.get());
    engine->chooseOutput(QStringLiteral("SinkB"));
    ASSERT_TRUE(runEventsUntil([&] { return playsOn(*engine, QStringLiteral("SinkB")); }));
    pressAndHear(*recordB, recordA.get());
    EXPECT_EQ(playbackStream().toStdString(), stream.toStdString()) << "moved by choice, not opened again";

    // The sound server dies and starts again while the user types.
    typing.start(100);
    server.kill();
    ASSERT_TRUE(runEventsUntil([&] { return !engine->output()->current().has_value(); }))
        << "the lost server is noticed";
    clock.restart();
    startServer();
    const qint64 serverUpMs = clock.elapsed();
    ASSERT_TRUE(runEventsUntil([&] { return playsOn(*engine, QStringLiteral("SinkB")); }, 20s));
    const qint64 reopenedMs = clock.elapsed();
    ASSERT_TRUE(runEventsUntil([&] { return !onsets(recordB->samples()).empty(); }, 20s));
    const qint64 heardAgainMs = clock.elapsed();
    typing.stop();
    std::cout << "[ figure ] sound server restarted: server and sinks up after " << serverUpMs
              << " ms, playing on the chosen sink again after " << reopenedMs << " ms, typing heard in its recording after "
              << heardAgainMs << " ms (goal 2 s after the server is up; the recording adds a new null sink's start-up)"
              << std::endl;
    RecordProperty("server_restart_to_heard_ms", int(heardAgainMs - serverUpMs));
    EXPECT_TRUE(playsOn(*engine, QStringLiteral("SinkB")));

    // The choice outlives a restart of the program while SinkB is absent.
    server.unload(sinkB);
    recordB.reset();
    QCoro::waitFor(engine->dispose());
    dispatch.reset();
    engine.reset();
    notices.clear();
    engine = startEngine(QStringLiteral("SinkB"));
    ASSERT_TRUE(runEventsUntil([&] { return playsOn(*engine, QString()) && !notices.isEmpty(); }));
    EXPECT_EQ(engine->output()->chosen(), QStringLiteral("SinkB"));
    EXPECT_EQ(notices.size(), 1);
    pressAndHear(*recordA, nullptr);
    loadSinkB();
    ASSERT_TRUE(runEventsUntil([&] { return playsOn(*engine, QStringLiteral("SinkB")); }));
    pressAndHear(*recordB, recordA.get());
    QCoro::waitFor(engine->dispose());
}

// With nothing to play the output sleeps and its stream runs dry on the server; the next key
// wakes it and is heard once, on the same stream.
TEST_F(PulseOutputTest, AKeyAfterTheOutputSleptIsHeardOnceOnTheSameStream) {
    std::unique_ptr<TockoSoundEngine> engine = startEngine(QString());
    ASSERT_TRUE(runEventsUntil([&] { return playsOn(*engine, QString()); }));
    pressAndHear(*recordA, recordB.get());
    const QString stream = playbackStream();
    ASSERT_FALSE(stream.isEmpty());

    // Two seconds of quiet on the sink: the output has rested for more than its second and sleeps.
    ASSERT_TRUE(runEventsUntil([&] { return quiet(*recordA, 2 * kRate); }));
    MixedKeys mixed(*engine);
    pressAndHear(*recordA, recordB.get());
    mixed.pressed();
    EXPECT_TRUE(mixed.allPlayed());
    EXPECT_EQ(playbackStream(), stream) << "woken, not opened again";
    QCoro::waitFor(engine->dispose());
}

// A server that runs but has no output yet, as one just started before its devices are loaded:
// the program waits for it (it does not start its audio on such a server, which would crash
// inside SDL) and plays on the first sink that appears, without a restart.
TEST_F(PulseOutputTest, AServerWithoutAnOutputYetIsWaitedForAndItsFirstSinkPlays) {
    recordA.reset();
    recordB.reset();
    server.kill();
    ASSERT_TRUE(server.start());
    std::unique_ptr<TockoSoundEngine> engine = startEngine(QString());
    ASSERT_TRUE(runEventsUntil([&] { return !notices.isEmpty(); })) << "no output is said once";
    EXPECT_FALSE(engine->output()->current().has_value());

    sinkA = server.loadSink(QStringLiteral("SinkA"));
    server.setDefault(QStringLiteral("SinkA"));
    recordA = std::make_unique<Recorder>(folder.filePath(QStringLiteral("first-sink.raw")), QStringLiteral("SinkA"));
    ASSERT_TRUE(runEventsUntil([&] { return playsOn(*engine, QString()); }));
    pressAndHear(*recordA, nullptr);
    EXPECT_EQ(notices.size(), 1);
    QCoro::waitFor(engine->dispose());
}

}  // namespace
}  // namespace tocko
