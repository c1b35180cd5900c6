#include "tests/packs/mechvibes_fixture.h"

#include "tests/packs/pack_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tocko::test {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kRate = 44100;

int formatOf(Codec codec) {
    switch (codec) {
    case Codec::wav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case Codec::flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case Codec::ogg: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case Codec::mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) throw std::runtime_error("cannot write");
}

// Frequencies of the parts, in the order the packs lay them out.
constexpr double kQ = 600, kP = 1500, kA = 900, kSpace = 300, kEnter = 2400;
constexpr double kQUp = 3600, kPUp = 200, kQ2 = 750, kQ3 = 1100;
constexpr double kG0 = 500, kG1 = 1300, kG2 = 2000, kGUp = 2800;

std::vector<std::pair<double, double>> board() {
    return {{kQ, 150}, {kP, 150}, {kA, 150}, {kSpace, 150}, {kEnter, 150}};
}

}  // namespace

QByteArray encodedTones(Codec codec, const std::vector<std::pair<double, double>>& tones) {
    std::vector<float> samples;
    for (const auto& [frequency, ms] : tones) {
        const int frames = int(std::lround(ms * kRate / 1000.0));
        for (int i = 0; i < frames; ++i)
            samples.push_back(float(0.5 * std::sin(2.0 * std::numbers::pi * frequency * i / kRate)));
    }
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("tones"));
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = formatOf(codec);
    SNDFILE* file = sf_open(path.constData(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error(sf_strerror(nullptr));
    sf_writef_float(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
    QFile written(QString::fromLocal8Bit(path));
    written.open(QIODevice::ReadOnly);
    return written.readAll();
}

QString ForeignPack::writeFolder(const QTemporaryDir& dir, const QString& name) const {
    const QString folder = dir.filePath(name);
    writeFile(folder + "/config.json", QByteArray::fromStdString(config.dump()));
    for (auto it = files.cbegin(); it != files.cend(); ++it) writeFile(folder + u'/' + it.key(), it.value());
    return folder;
}

QString ForeignPack::writeZip(const QTemporaryDir& dir, const QString& name, const QString& inside) const {
    ArchiveBuilder builder;
    builder.file(inside + "config.json", QByteArray::fromStdString(config.dump()));
    for (auto it = files.cbegin(); it != files.cend(); ++it) builder.file(inside + it.key(), it.value());
    return writeArchive(dir, builder.bytes(), name);
}

std::vector<ForeignPackCase> foreignPackCases() {
    std::vector<ForeignPackCase> cases;

    // Version 1, one file: [start, duration]; a release for Q only ("-up" in version 1 too).
    // 3737 (0x0E99) is no key we know.
    cases.push_back({"v1_single_ogg",
                     {Json{{"id", "sound-pack-1200000000001"},
                           {"name", "Synth Board One"},
                           {"key_define_type", "single"},
                           {"includes_numpad", false},
                           {"sound", "sound.ogg"},
                           {"defines",
                            {{"16", {0, 150}}, {"16-up", {600, 150}}, {"25", {150, 150}}, {"30", {300, 150}},
                             {"57", {450, 150}}, {"28", {600, 150}}, {"3737", {0, 100}}, {"2", nullptr}}}},
                      {{"sound.ogg", encodedTones(Codec::ogg, board())}}},
                     {{0x51, {kQ}, {kEnter}}, {0x50, {kP}, {0}}, {0x41, {kA}, {0}}, {0x20, {kSpace}, {0}},
                      {0x0D, {kEnter}, {0}}, {0x31, {0}, {0}}},
                     {"3737"},
                     {"6 keys with their own sound.",
                      "Keys without a place on this keyboard (they play the category sounds): 3737"}});

    // Version 1, a file per key; null is silence.
    cases.push_back({"v1_multi_wav",
                     {Json{{"id", "multi-wav"},
                           {"name", "Multi Wav"},
                           {"key_define_type", "multi"},
                           {"sound", ""},
                           {"defines", {{"16", "q.wav"}, {"25", "p.wav"}, {"30", "a.wav"}, {"57", nullptr}}}},
                      {{"q.wav", encodedTones(Codec::wav, {{kQ, 150}})},
                       {"p.wav", encodedTones(Codec::wav, {{kP, 150}})},
                       {"a.wav", encodedTones(Codec::wav, {{kA, 150}})}}},
                     {{0x51, {kQ}, {0}}, {0x50, {kP}, {0}}, {0x41, {kA}, {0}}, {0x20, {0}, {0}}},
                     {},
                     {"4 keys with their own sound."}});

    // Version 2, one file for presses and one for releases ("soundup"), "<code>-up" members.
    cases.push_back({"v2_single_flac",
                     {Json{{"version", 2},
                           {"id", "v2-single"},
                           {"name", "Second Single"},
                           {"key_define_type", "single"},
                           {"sound", "press.flac"},
                           {"soundup", "release.flac"},
                           {"defines",
                            {{"16", {0, 150}}, {"16-up", {0, 150}}, {"25", {150, 150}}, {"25-up", {150, 150}},
                             {"30", {300, 150}}}}},
                      {{"press.flac", encodedTones(Codec::flac, board())},
                       {"release.flac", encodedTones(Codec::flac, {{kQUp, 150}, {kPUp, 150}})}}},
                     {{0x51, {kQ}, {kQUp}}, {0x50, {kP}, {kPUp}}, {0x41, {kA}, {0}}},
                     {},
                     {"3 keys with their own sound."}});

    // Version 2, a file per key with "{a-b}" variants, in MP3.
    cases.push_back({"v2_multi_mp3",
                     {Json{{"version", 2},
                           {"id", "v2-multi"},
                           {"name", "Second Multi"},
                           {"key_define_type", "multi"},
                           {"defines", {{"16", "q{1-3}.mp3"}, {"16-up", "qup.mp3"}, {"25", "p.mp3"}, {"61010", "p.mp3"}}}},
                      {{"q1.mp3", encodedTones(Codec::mp3, {{kQ, 200}})},
                       {"q2.mp3", encodedTones(Codec::mp3, {{kQ2, 200}})},
                       {"q3.mp3", encodedTones(Codec::mp3, {{kQ3, 200}})},
                       {"qup.mp3", encodedTones(Codec::mp3, {{kQUp, 200}})},
                       {"p.mp3", encodedTones(Codec::mp3, {{kP, 200}})}}},
                     {{0x51, {kQ, kQ2, kQ3}, {kQUp}}, {0x50, {kP}, {0}}, {0x2D, {kP}, {0}}},
                     {},
                     {"3 keys with their own sound."}});

    // The separate schema: KeyboardEvent.code names, [start, end] pairs for press then release.
    cases.push_back({"config_version_2_ogg",
                     {Json{{"config_version", "2"},
                           {"id", "dx-board"},
                           {"name", "Code Names"},
                           {"author", "Test Author"},
                           {"audio_file", "board.ogg"},
                           {"definitions",
                            {{"KeyQ", {{"timing", {{0, 150}, {600, 750}}}}},
                             {"KeyP", {{"timing", {{150, 300}}}}},
                             {"Space", {{"timing", {{450, 600}}}}},
                             {"Fn", {{"timing", {{0, 100}}}}}}},
                           {"options", {{"recommended_volume", 0.5}}}},
                      {{"board.ogg", encodedTones(Codec::ogg, board())}}},
                     {{0x51, {kQ}, {kEnter}}, {0x50, {kP}, {0}}, {0x20, {kSpace}, {0}}},
                     {"Fn"},
                     {"3 keys with their own sound.",
                      "Keys without a place on this keyboard (they play the category sounds): Fn"}});

    // Made on Windows: the navigation block numbered from 0xEE00, beside the platforms' codes for
    // F13 to F15 and the keypad's "=".
    cases.push_back({"windows_codes_wav",
                     {Json{{"id", "windows-board"},
                           {"name", "Windows Board"},
                           {"key_define_type", "multi"},
                           {"defines",
                            {{"61010", "nav.wav"}, {"61011", "nav.wav"}, {"60999", "nav.wav"}, {"61007", "nav.wav"},
                             {"61001", "nav.wav"}, {"61009", "nav.wav"}, {"61000", "arrow.wav"},
                             {"61003", "arrow.wav"}, {"61005", "arrow.wav"}, {"61008", "arrow.wav"},
                             {"91", "f.wav"}, {"92", "f.wav"}, {"93", "f.wav"}, {"3597", "equal.wav"}}}},
                      {{"nav.wav", encodedTones(Codec::wav, {{kQ, 150}})},
                       {"arrow.wav", encodedTones(Codec::wav, {{kP, 150}})},
                       {"f.wav", encodedTones(Codec::wav, {{kA, 150}})},
                       {"equal.wav", encodedTones(Codec::wav, {{kSpace, 150}})}}},
                     {{0x2D, {kQ}, {0}}, {0x2E, {kQ}, {0}}, {0x24, {kQ}, {0}}, {0x23, {kQ}, {0}}, {0x21, {kQ}, {0}},
                      {0x22, {kQ}, {0}}, {0x26, {kP}, {0}}, {0x25, {kP}, {0}}, {0x27, {kP}, {0}}, {0x28, {kP}, {0}},
                      {0x7C, {kA}, {0}}, {0x7D, {kA}, {0}}, {0x7E, {kA}, {0}}, {0x92, {kSpace}, {0}}},
                     {},
                     {"14 keys with their own sound."}});

    // Version 2, a file per key over a generic press range and a generic release: every key of the
    // board without a file of its own plays the generic sound, each key one file of the range (Q,
    // W and E take files 0, 1 and 2); Backspace names a file the pack does not ship and plays the
    // generic sound too; Enter has its own press and release, Space its own press.
    cases.push_back({"v2_multi_generic_wav",
                     {Json{{"version", 2},
                           {"id", "generic-board"},
                           {"name", "Generic Board"},
                           {"key_define_type", "multi"},
                           {"sound", "press/GENERIC_R{0-2}.wav"},
                           {"soundup", "release/GENERIC.wav"},
                           {"defines",
                            {{"14", "press/BACKSPACE.wav"}, {"28", "press/ENTER.wav"},
                             {"28-up", "release/ENTER.wav"}, {"57", "press/SPACE.wav"}, {"1", nullptr}}}},
                      {{"press/GENERIC_R0.wav", encodedTones(Codec::wav, {{kG0, 150}})},
                       {"press/GENERIC_R1.wav", encodedTones(Codec::wav, {{kG1, 150}})},
                       {"press/GENERIC_R2.wav", encodedTones(Codec::wav, {{kG2, 150}})},
                       {"release/GENERIC.wav", encodedTones(Codec::wav, {{kGUp, 150}})},
                       {"press/ENTER.wav", encodedTones(Codec::wav, {{kEnter, 150}})},
                       {"release/ENTER.wav", encodedTones(Codec::wav, {{kQUp, 150}})},
                       {"press/SPACE.wav", encodedTones(Codec::wav, {{kSpace, 150}})}}},
                     {{0x51, {kG0}, {kGUp}}, {0x57, {kG1}, {kGUp}}, {0x45, {kG2}, {kGUp}},
                      {0x08, {kG1}, {kGUp}}, {0x0D, {kEnter}, {kQUp}}, {0x20, {kSpace}, {kGUp}},
                      {0x1B, {0}, {kGUp}}, {0x2D, {kG2}, {kGUp}}},
                     {},
                     {"3 keys with their own sound, 114 with the pack's generic sound.",
                      "Files missing from the pack: “press/BACKSPACE.wav” (key 14 plays the generic sound)."}});
    return cases;
}

}  // namespace tocko::test
