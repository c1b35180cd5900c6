// Packs imported from the Mechvibes format, played key by key through the real engine and
// rendered offline: each key sounds its own part of its own file, releases where the pack has
// them, variants drawn among the allowed ones only, and the category sound for keys the pack
// does not define.

#include "app/packs/foreign/mechvibes_import.h"
#include "app/packs/pack_repository.h"
#include "app/sound/sound_engine.h"
#include "audio/signal_measures.h"
#include "sound/sound_fixture.h"
#include "tests/packs/mechvibes_fixture.h"
#include "tests/qt_application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace tocko {
namespace {

using audio::test_support::channel;
using audio::test_support::kLeft;
using audio::test_support::renderFrames;
using test_support::errorOf;

constexpr int kListenFrames = 16384;
// Quiet enough that the limiter never acts, so the tones come out as they went in.
constexpr double kVolume = 0.02;
constexpr double kSilent = 1e-4;

class ImportedPackRenderTest : public ::testing::Test {
protected:
    ImportedPackRenderTest() { tocko::testing::qtApplication(); }

    SoundPackPtr install(const test::ForeignPack& pack) {
        const QString folder = pack.writeFolder(temp, "source");
        return repository.installArchive(importMechvibesPack(folder).archive);
    }

    // The left channel of one stroke of the key (0: no known key) under `category`, at the level
    // of the recordings before the import levelled the pack.
    std::vector<float> stroke(const SoundPackPtr& pack, int key, bool down, const QString& category = sound::kAlpha) {
        QCoro::waitFor(engine.playCategory(category, down, pack, false, 0.0, 1.0, kVolume / pack->gain, KeyPosition(key)));
        return channel(renderFrames(engine.audio(), kListenFrames), kLeft);
    }

    QTemporaryDir temp;
    LocalPackRepository repository{temp.filePath("packs")};
    test_support::SoundDataRoot data;
    TockoSoundEngine engine{data.path(), TockoSoundEngine::Output::Offline};
};

void expectTone(const std::vector<float>& heard, double frequency) {
    if (frequency == 0) {
        EXPECT_LT(test_support::rms(heard), kSilent) << "expected silence";
        return;
    }
    EXPECT_GT(test_support::rms(heard), 10 * kSilent);
    EXPECT_NEAR(test_support::frequencyOf(heard), frequency, 0.02 * frequency);
}

TEST_F(ImportedPackRenderTest, EveryKeyPlaysItsOwnPartAndReleaseOfEveryShape) {
    for (const test::ForeignPackCase& packCase : test::foreignPackCases()) {
        SCOPED_TRACE(packCase.name);
        const SoundPackPtr pack = install(packCase.pack);
        ASSERT_EQ(errorOf(engine.preloadPack(pack)), std::nullopt);
        for (const test::KeyExpectation& key : packCase.keys) {
            SCOPED_TRACE(key.position);
            if (key.down.size() == 1) expectTone(stroke(pack, key.position, true), key.down[0]);
            expectTone(stroke(pack, key.position, false), key.up[0]);
        }
    }
}

TEST_F(ImportedPackRenderTest, APartOfABoardRecordingLastsAsLongAsItsDefinition) {
    const SoundPackPtr pack = install(test::foreignPackCases()[0].pack);  // 150 ms parts of one OGG
    ASSERT_EQ(errorOf(engine.preloadPack(pack)), std::nullopt);
    for (const int key : {0x51, 0x50, 0x20}) {
        const std::vector<float> heard = stroke(pack, key, true);
        const float threshold = 0.2f * *std::max_element(heard.begin(), heard.end());
        const auto loud = [threshold](float sample) { return std::abs(sample) > threshold; };
        const auto first = std::find_if(heard.begin(), heard.end(), loud);
        const auto last = std::find_if(heard.rbegin(), heard.rend(), loud).base();
        EXPECT_NEAR(double(last - first) / audio::kSampleRate, 0.150, 0.01) << key;
    }
}

TEST_F(ImportedPackRenderTest, VariantsAreDrawnAmongTheAllowedOnesOnly) {
    const test::ForeignPackCase packCase = test::foreignPackCases()[3];  // q{1-3}.mp3
    const SoundPackPtr pack = install(packCase.pack);
    ASSERT_EQ(errorOf(engine.preloadPack(pack)), std::nullopt);
    const std::vector<double>& allowed = packCase.keys[0].down;
    std::set<std::size_t> drawn;
    for (int press = 0; press < 40; ++press) {
        const double heard = test_support::frequencyOf(stroke(pack, 0x51, true));
        const auto match = std::find_if(allowed.begin(), allowed.end(),
                                        [&](double f) { return std::abs(heard - f) < 0.02 * f; });
        ASSERT_NE(match, allowed.end()) << heard << " Hz is none of the variants";
        drawn.insert(std::size_t(match - allowed.begin()));
    }
    // Three variants and forty presses: missing one has a chance of about 3 x (2/3)^40.
    EXPECT_EQ(drawn.size(), allowed.size());
}

TEST_F(ImportedPackRenderTest, KeysThePackDoesNotDefinePlayTheCategorySound) {
    const SoundPackPtr pack = install(test::foreignPackCases()[0].pack);
    ASSERT_EQ(errorOf(engine.preloadPack(pack)), std::nullopt);
    // Z, an unknown position and no position at all take "alpha", which is the pack's A.
    for (const int key : {0x5A, 0xFF, 0}) expectTone(stroke(pack, key, true), 900);
    expectTone(stroke(pack, 0x5A, true, sound::kSpace), 300);
    expectTone(stroke(pack, 0x5A, true, sound::kEnter), 2400);
    // The pack has no releases: a release is silent for defined and undefined keys alike.
    expectTone(stroke(pack, 0x5A, false), 0);
}

}  // namespace
}  // namespace tocko
