// Packs at one loudness: the measure follows level and not length, the built-in packs sit within
// 1 LU of each other once levelled, and a manifest's letters are measured as the engine plays them.

#include "app/loudness/stroke_loudness.h"
#include "app/packs/pack_loudness.h"
#include "audio/wav_encoder.h"

#include <QDir>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace tocko {
namespace {

// A 1 kHz knock of `ms` milliseconds, peaking at `peak`, in both channels.
audio::SoundData knock(double peak, double ms = 40.0) {
    audio::SoundData sound;
    const int frames = int(ms * audio::kSampleRate / 1000.0);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / audio::kSampleRate;
        const float x = float(peak * std::exp(-t / 0.008) * std::sin(2.0 * std::numbers::pi * 1000.0 * t));
        sound.samples.push_back(x);
        sound.samples.push_back(x);
    }
    return sound;
}

TEST(StrokeLoudnessTest, FollowsTheLevelAndTheGainBringsItToTheTarget) {
    const double base = loudness::typedLoudness({knock(0.2)});
    EXPECT_NEAR(loudness::typedLoudness({knock(0.4)}) - base, 20.0 * std::log10(2.0), 0.05);
    // Two strokes measure as the average of their energies, not as the louder one.
    const double mixed = loudness::typedLoudness({knock(0.2), knock(0.4)});
    EXPECT_GT(mixed, base + 1.0);
    EXPECT_LT(mixed, base + 6.0);
    EXPECT_NEAR(base + loudness::gainDb(loudness::normalisingGain(base)), loudness::kTargetLufs, 1e-9);

    // Silence: nothing to level; near silence is not raised past the bound.
    EXPECT_EQ(loudness::normalisingGain(loudness::typedLoudness({})), 1.0);
    EXPECT_EQ(loudness::normalisingGain(loudness::typedLoudness({audio::SoundData{std::vector<float>(8820, 0.0f)}})), 1.0);
    EXPECT_NEAR(loudness::gainDb(loudness::normalisingGain(loudness::typedLoudness({knock(0.005)}))), loudness::kMaxGainDb,
                1e-9);
}

TEST(PackLoudnessTest, BuiltInPacksSitWithinOneLoudnessUnitOnceLevelled) {
    const QString assets = QProcessEnvironment::systemEnvironment().value("TOCKO_DATA_DIR") + "/assets";
    ASSERT_TRUE(QDir(assets).exists()) << assets.toStdString();
    double low = 1e9, high = -1e9, lowBefore = 1e9, highBefore = -1e9;
    for (const SoundPackPtr& pack : builtInPacks()) {
        const double before = packLoudness(*pack, assets);
        ASSERT_TRUE(std::isfinite(before)) << pack->id.toStdString();
        const double after = before + loudness::gainDb(pack->gain);
        EXPECT_NEAR(after, loudness::kTargetLufs, 0.5) << pack->id.toStdString();
        low = std::min(low, after), high = std::max(high, after);
        lowBefore = std::min(lowBefore, before), highBefore = std::max(highBefore, before);
    }
    EXPECT_LE(high - low, 1.0);
    EXPECT_GT(highBefore - lowBefore, 2.0) << "the packs were level already: the test shows nothing";
}

// The letters play their own keys' clips first, the alpha sounds otherwise; a silent release
// counts as silence, not as the fallback.
TEST(PackLoudnessTest, AManifestIsMeasuredOnWhatItsLettersPlay) {
    const std::map<QString, QByteArray> files = {
        {"quiet.wav", QByteArray::fromStdString(audio::encodePcm16Wav(knock(0.05)))},
        {"loud.wav", QByteArray::fromStdString(audio::encodePcm16Wav(knock(0.4)))},
    };
    const auto file = [&](const QString& path) { return files.at(path); };
    const auto measure = [&](const char* json) { return manifestLoudness(*parseManifest(QByteArray(json)), file); };

    const double quiet = measure(R"({"schemaVersion": 1, "sounds": {"alpha": {"down": "quiet.wav", "up": null}}})");
    const double loud = measure(R"({"schemaVersion": 1, "sounds": {"alpha": {"down": "loud.wav", "up": null}}})");
    EXPECT_NEAR(loud - quiet, 20.0 * std::log10(8.0), 0.1);
    // Every letter with its own loud press: the quiet alpha sound is never heard.
    std::string keys;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        keys += std::string(keys.empty() ? "" : ",") + "\"Key" + letter + "\": {\"down\": \"loud.wav\", \"up\": null}";
    const std::string own = R"({"schemaVersion": 2, "sounds": {"alpha": {"down": "quiet.wav", "up": null}}, "keys": {)" + keys + "}}";
    EXPECT_NEAR(measure(own.c_str()), loud, 0.05);
    // Releases falling back to the press sound fill the silent half of the strokes: 3 dB more.
    EXPECT_NEAR(measure(R"({"schemaVersion": 1, "sounds": {"alpha": {"down": "quiet.wav"}}})"), quiet + 3.0, 0.3);

    const auto gain = [](const char* json) { return manifestGain(*parseManifest(QByteArray(json))); };
    EXPECT_EQ(gain(R"({"gain": 0.5})"), 0.5);
    EXPECT_EQ(gain(R"({})"), std::nullopt);
    EXPECT_EQ(gain(R"({"gain": "2"})"), std::nullopt);
    EXPECT_EQ(gain(R"({"gain": 0})"), std::nullopt);
    EXPECT_EQ(gain(R"({"gain": 1000})"), std::nullopt);
}

}  // namespace
}  // namespace tocko
