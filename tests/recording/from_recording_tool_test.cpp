// tocko-pack from-recording on a recording made here: every key cut at its true onsets, the pack
// installs and each key plays its own takes; bad input is refused with one sentence.

#include "app/catalog/key_positions.h"
#include "app/packs/pack_repository.h"
#include "app/recording/key_event.h"
#include "audio/sound_decoder.h"
#include "audio/wav_encoder.h"
#include "recording/recording_fixture.h"
#include "packs/tocko_pack_run.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace tocko::recording {
namespace {

using testing::kRate;

using tocko::test::ToolRun;
using tocko::test::tockoPack;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray wavOf(const std::vector<float>& mono) {
    audio::SoundData stereo;
    for (float x : mono) stereo.samples.insert(stereo.samples.end(), {x, x});
    return QByteArray::fromStdString(audio::encodePcm16Wav(stereo));
}

const QStringList kKeys = {"KeyQ", "KeyW", "KeyE", "KeyA", "KeyS", "KeyD", "Space", "Enter", "Digit4", "Slash"};
constexpr int kTakes = 3;

TEST(FromRecordingTool, CutsEveryKeyAtItsOnsetsAndThePackPlaysEachKeysOwnTakes) {
    QTemporaryDir temp;
    testing::RecordingBuilder recording(2.0 + kKeys.size() * kTakes * 0.45, 7);
    recording.noise(-62).hum(-30);
    std::map<QString, std::vector<std::pair<std::int64_t, std::int64_t>>> truth;
    double at = 500.0;
    for (qsizetype k = 0; k < kKeys.size(); ++k) {
        for (int take = 0; take < kTakes; ++take, at += 450.0) {
            const std::uint64_t seed = std::uint64_t(k * 10 + take);
            const double latency = 30.0 + 10.0 * take;
            const std::int64_t press = recording.strike(kKeys[k], true, at, latency,
                                                        testing::makeStroke(testing::StrokeKind::Switch, 0.3, seed));
            const std::int64_t release = recording.strike(
                kKeys[k], false, at + 120.0, latency, testing::makeStroke(testing::StrokeKind::Switch, 0.3, seed, true));
            truth[kKeys[k]].push_back({press, release});
        }
    }
    const QString wav = temp.filePath("rec.wav"), events = temp.filePath("events.json"), out = temp.filePath("mine.tocko");
    writeFile(wav, wavOf(recording.samples()));
    writeFile(events, keyEventsJson(recording.events()));

    const ToolRun run = tockoPack({"from-recording", wav, "--events", events, "-o", out, "--name", "Desk Board"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("OK desk-board (10 keys recorded, 30 takes;")) << run.out.toStdString();

    // Each key's line lists its takes' press/release onsets in milliseconds.
    std::printf("| Key | Take | Press found / true (ms) | Release found / true (ms) |\n|---|---|---|---|\n");
    for (const QString& key : kKeys) {
        const QRegularExpression line(QRegularExpression::escape(key) + ": onsets \\(press/release, ms\\) (.*)\n");
        const QRegularExpressionMatch match = line.match(run.out);
        ASSERT_TRUE(match.hasMatch()) << key.toStdString();
        const QStringList found = match.captured(1).split(QStringLiteral(", "));
        ASSERT_EQ(found.size(), kTakes) << key.toStdString();
        for (int take = 0; take < kTakes; ++take) {
            const double press = found[take].section(u'/', 0, 0).toDouble();
            const double release = found[take].section(u'/', 1, 1).toDouble();
            const double truePress = double(truth[key][take].first) * 1000.0 / kRate;
            const double trueRelease = double(truth[key][take].second) * 1000.0 / kRate;
            std::printf("| %s | %d | %.2f / %.2f | %.2f / %.2f |\n", key.toUtf8().constData(), take + 1, press, truePress,
                        release, trueRelease);
            EXPECT_NEAR(press, truePress, 1.0) << key.toStdString();
            EXPECT_NEAR(release, trueRelease, 1.0) << key.toStdString();
        }
    }

    // Installed like any pack: each recorded key has its three takes as variants, each cut a few
    // samples before its onset; keys that were not recorded play their nearest recorded key.
    const LocalPackRepository repository(temp.filePath("packs"));
    QFile archive(out);
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const SoundPackPtr pack = repository.installArchive(archive.readAll());
    EXPECT_EQ(pack->name, "Desk Board");
    EXPECT_NE(pack->gain, 1.0);
    const std::vector<float> samples = recording.samples();
    for (const QString& key : kKeys) {
        const KeyClips* presses = pack->keyClips(*keyPositionNamed(key), sound::kDown);
        ASSERT_NE(presses, nullptr) << key.toStdString();
        ASSERT_EQ(presses->size(), kTakes);
        for (int take = 0; take < kTakes; ++take) {
            const SoundClip& clip = (*presses)[take];
            const audio::SoundData heard =
                audio::decodeSoundFile(pack->clipLocation(clip).toStdString(), {clip.startMs, clip.endMs});
            // The clip is the recording itself, sample for sample (to the 16-bit step), from a few
            // samples before an onset within a millisecond of the true one.
            ASSERT_GT(heard.frames(), 400);
            const auto mismatch = [&](std::int64_t first) {
                double worst = 0.0;
                for (std::int64_t i = 0; i < 400; ++i)
                    worst = std::max(worst, double(std::abs(heard.samples[2 * i] - samples[std::size_t(first + i)])));
                return worst;
            };
            double best = 1.0;
            for (std::int64_t shift = -kRate / 1000; shift <= kRate / 1000; ++shift)
                best = std::min(best, mismatch(truth[key][take].first - 16 + shift));
            EXPECT_LT(best, 3.0 / 32767.0) << key.toStdString() << " take " << take;
        }
    }
    const KeyClips* unrecorded = pack->keyClips(*keyPositionNamed("KeyR"), sound::kDown);
    ASSERT_NE(unrecorded, nullptr);
    EXPECT_EQ(*unrecorded, *pack->keyClips(*keyPositionNamed("KeyE"), sound::kDown));
}

TEST(FromRecordingTool, RefusesBadInputWithOneSentence) {
    QTemporaryDir temp;
    testing::RecordingBuilder recording(1.0);
    recording.noise(-60);
    const QString wav = temp.filePath("rec.wav");
    writeFile(wav, wavOf(recording.samples()));
    const struct {
        const char* name;
        QByteArray events;
        const char* message;
    } cases[] = {
        {"not an array", R"({"key": "KeyQ"})", "The key events are not a JSON array.\n"},
        {"unknown key", R"([{"key": "KeyQ", "down": true, "timeMs": 1}, {"key": "Banana", "down": true, "timeMs": 2}])",
         "Key event 2 names an unknown key “Banana”.\n"},
        {"negative time", R"([{"key": "KeyQ", "down": true, "timeMs": -5}])", "Key event 1 has a time before the recording.\n"},
        {"no stroke", R"([{"key": "KeyQ", "down": true, "timeMs": 300}, {"key": "KeyQ", "down": false, "timeMs": 400}])",
         "No take of the recording can be used.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString events = temp.filePath("events.json"), out = temp.filePath("out.tocko");
        writeFile(events, c.events);
        const ToolRun run = tockoPack({"from-recording", wav, "--events", events, "-o", out});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, QString::fromUtf8(c.message));
        EXPECT_FALSE(QFile::exists(out));
    }
    const ToolRun noEvents = tockoPack({"from-recording", wav, "-o", temp.filePath("out.tocko")});
    EXPECT_EQ(noEvents.status, 2);
    const ToolRun notWav = tockoPack({"from-recording", temp.filePath("events.json"), "--events", temp.filePath("events.json"),
                                      "-o", temp.filePath("out.tocko")});
    EXPECT_EQ(notWav.status, 1);
    EXPECT_TRUE(notWav.err.startsWith("The recording cannot be read:")) << notWav.err.toStdString();
}

}  // namespace
}  // namespace tocko::recording
