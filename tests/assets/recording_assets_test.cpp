// The recordings the build delivers: all there, decodable, within their level and length bounds,
// ordered the way the packs' character lines read, and the keys of a board apart from each other
// by less than two boards are.

#include "tools/synth/recording_list.h"
#include "tools/synth/switch_character.h"
#include "tools/synth_report/pack_distance.h"
#include "tools/synth_report/recording_analysis.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace tocko::synth {
namespace {

std::filesystem::path assetRoot() {
    const char* dataDir = std::getenv("TOCKO_DATA_DIR");
    return std::filesystem::path(dataDir ? dataDir : "") / "assets";
}

bool hasWord(const SoundPack& pack, const char* word) {
    return pack.kind.split(QStringLiteral(" / ")).contains(QLatin1String(word));
}

bool hasAnyWord(const SoundPack& pack, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return hasWord(pack, word); });
}

// Every delivered recording's measures by its path below the asset root, read once.
const std::map<QString, RecordingMeasures>& measures() {
    static const std::map<QString, RecordingMeasures> all = [] {
        std::map<QString, RecordingMeasures> found;
        for (const RecordingAsset& asset : deliveredRecordings()) {
            const auto path = assetRoot() / asset.relativePath.toStdString();
            if (std::filesystem::exists(path)) found[asset.relativePath] = measureRecording(path);
        }
        return found;
    }();
    return all;
}

const RecordingMeasures& of(const QString& relativePath) {
    const auto it = measures().find(relativePath);
    if (it == measures().end()) throw std::runtime_error("not delivered: " + relativePath.toStdString());
    return it->second;
}

const RecordingMeasures& of(const SoundPack& pack, const QString& category, const QString& state) {
    return of(*pack.soundPath(category, state));
}

// The alpha-press measure of every pack whose character line has one of the words.
std::vector<std::pair<QString, double>> alphaPresses(std::initializer_list<const char*> words,
                                                     double RecordingMeasures::*measure) {
    std::vector<std::pair<QString, double>> out;
    for (const SoundPackPtr& pack : builtInPacks()) {
        if (hasAnyWord(*pack, words)) out.emplace_back(pack->id, of(*pack, sound::kAlpha, sound::kDown).*measure);
    }
    return out;
}

// Every value of `lower` is below every value of `higher`, both groups non-empty.
void expectAllBelow(const std::vector<std::pair<QString, double>>& lower,
                    const std::vector<std::pair<QString, double>>& higher) {
    ASSERT_FALSE(lower.empty());
    ASSERT_FALSE(higher.empty());
    for (const auto& [lowId, low] : lower) {
        for (const auto& [highId, high] : higher) {
            EXPECT_LT(low, high) << lowId.toStdString() << " vs " << highId.toStdString();
        }
    }
}

TEST(RecordingAssetsTest, EveryRecordingIsDeliveredAs44100HzPcm) {
    ASSERT_EQ(builtInRecordings().size(), 170u);
    ASSERT_EQ(boardPlaceRecordings().size(), builtInPacks().size() * boardPlaces().size() * 2);
    for (const RecordingAsset& asset : deliveredRecordings()) {
        SCOPED_TRACE(asset.relativePath.toStdString());
        ASSERT_TRUE(measures().count(asset.relativePath)) << "missing below " << assetRoot();
        const RecordingMeasures& m = of(asset.relativePath);
        EXPECT_EQ(m.sampleRate, 44100);
        EXPECT_TRUE(m.pcm16);
    }
}

TEST(RecordingAssetsTest, LengthsLevelsOffsetAndEnds) {
    for (const RecordingAsset& asset : deliveredRecordings()) {
        SCOPED_TRACE(asset.relativePath.toStdString());
        const RecordingMeasures& m = of(asset.relativePath);
        if (asset.isPress()) {
            EXPECT_GE(m.durationMs, 40.0);
            EXPECT_LE(m.durationMs, 250.0);
        } else {
            EXPECT_GE(m.durationMs, 25.0);
            EXPECT_LE(m.durationMs, 180.0);
        }
        EXPECT_GE(m.peakDbfs, -6.0);
        EXPECT_LE(m.peakDbfs, -1.0);
        EXPECT_LT(std::abs(m.mean), 0.001);
        // Faded to silence: the last sample is zero within one step of 16 bits, and the last 2 ms
        // hold only what is left of a sound that has died away.
        EXPECT_LE(std::abs(m.lastSample), 1.0 / 32768.0);
        EXPECT_LT(m.tailPeakDbfs, m.peakDbfs - 30.0);
    }
}

TEST(RecordingAssetsTest, DeepWarmAndCapacitivePacksSoundDarkerThanCrispAndBrightOnes) {
    expectAllBelow(alphaPresses({"DEEP", "WARM", "CAPACITIVE"}, &RecordingMeasures::centroidHz),
                   alphaPresses({"CRISP", "BRIGHT"}, &RecordingMeasures::centroidHz));
}

// The whole press, touch to bottom-out, lies within its first 10 ms.
TEST(RecordingAssetsTest, ClickyPacksOpenBrighterThanLinearOnes) {
    expectAllBelow(alphaPresses({"LINEAR"}, &RecordingMeasures::impactAbove2kHzDb),
                   alphaPresses({"CLICKY"}, &RecordingMeasures::impactAbove2kHzDb));
}

// Real presses decay as damped, noisy resonances under a bright contact, even on the deepest
// boards; a struck bar rings on in pure lines over a dull thump.
TEST(RecordingAssetsTest, PressesOpenBrightAndDecayAsNoise) {
    for (const RecordingAsset& asset : deliveredRecordings()) {
        if (!asset.pack || !asset.isPress()) continue;
        SCOPED_TRACE(asset.relativePath.toStdString());
        const RecordingMeasures& m = of(asset.relativePath);
        EXPECT_LE(m.decayTonalityDb, 45.0);
        EXPECT_GE(m.impactAbove6kHzDb, -25.0);
    }
}

// A press is several contacts (touch, the switch's own event, bottom-out) within a few
// milliseconds; a release is a lighter, brighter top-out.
TEST(RecordingAssetsTest, PressesAreSeveralContactsAndReleasesBrighter) {
    for (const SoundPackPtr& pack : builtInPacks()) {
        for (const QString& category : sound::kKeyCategories) {
            SCOPED_TRACE(pack->id.toStdString() + " " + category.toStdString());
            const RecordingMeasures& press = of(*pack, category, sound::kDown);
            const RecordingMeasures& release = of(*pack, category, sound::kUp);
            EXPECT_GE(press.transientsFirst15Ms, 2);
            EXPECT_GT(release.impactCentroidHz, press.impactCentroidHz);
            EXPECT_LT(release.durationMs, press.durationMs);
        }
    }
}

TEST(RecordingAssetsTest, SpaceBarIsLowerAndLongerAndEveryReleaseQuieter) {
    for (const SoundPackPtr& pack : builtInPacks()) {
        SCOPED_TRACE(pack->id.toStdString());
        const RecordingMeasures& alpha = of(*pack, sound::kAlpha, sound::kDown);
        const RecordingMeasures& space = of(*pack, sound::kSpace, sound::kDown);
        EXPECT_LT(space.centroidHz, alpha.centroidHz);
        EXPECT_LT(space.impactCentroidHz, alpha.impactCentroidHz);
        EXPECT_GT(space.durationMs, alpha.durationMs);
        for (const QString& category : sound::kKeyCategories) {
            EXPECT_LT(of(*pack, category, sound::kUp).rms, of(*pack, category, sound::kDown).rms)
                << category.toStdString();
        }
    }
    EXPECT_LT(of(sharedMouseAsset(sound::kUp)).rms, of(sharedMouseAsset(sound::kDown)).rms);
}

// A pack's eight category recordings, as packs are compared.
std::vector<RecordingMeasures> categoryMeasures(const SoundPack& pack) {
    std::vector<RecordingMeasures> out;
    for (const QString& category : sound::kKeyCategories) {
        for (const QString& state : sound::kStates) out.push_back(of(pack, category, state));
    }
    return out;
}

// The distance from the pack to the one that sounds most like it.
double nearestPackDistance(const SoundPack& pack) {
    double nearest = INFINITY;
    for (const SoundPackPtr& other : builtInPacks()) {
        if (other.get() != &pack) nearest = std::min(nearest, packDistance(categoryMeasures(pack), categoryMeasures(*other)));
    }
    return nearest;
}

constexpr double kPackDistanceFloor = 1.25;

// No two packs may sound alike: over their eight recordings, every two stand well over one
// noticeable step apart.
TEST(RecordingAssetsTest, NoTwoPacksShareASound) {
    const auto& packs = builtInPacks();
    for (auto a = packs.begin(); a != packs.end(); ++a) {
        for (auto b = std::next(a); b != packs.end(); ++b) {
            EXPECT_GE(packDistance(categoryMeasures(**a), categoryMeasures(**b)), kPackDistanceFloor)
                << (*a)->id.toStdString() << " and " << (*b)->id.toStdString();
        }
    }
}

// The plain keys of a board each sound a little their own, by where they sit, yet a board stays
// itself: its keys lie closer together than it lies to any other pack. (The long keys are a size
// apart, as Enter is from a letter, and are left out.)
TEST(RecordingAssetsTest, KeysOfABoardDifferLessThanTwoBoards) {
    for (const SoundPackPtr& pack : builtInPacks()) {
        SCOPED_TRACE(pack->id.toStdString());
        std::vector<std::vector<RecordingMeasures>> places;
        for (const BoardPlace& place : boardPlaces()) {
            if (place.stabilised) continue;
            std::vector<RecordingMeasures> strokes;
            for (const QString& state : sound::kStates) {
                strokes.push_back(of(pack->clipLocation(SoundClip{boardPlaceRecording(place, state)})));
            }
            places.push_back(strokes);
        }
        const KeySpread spread = keySpread(places);
        EXPECT_GT(spread.smallest, 0.005) << "two places sound the same";
        EXPECT_GE(spread.median, 0.15) << "the places hardly differ";
        EXPECT_LT(spread.largest, nearestPackDistance(*pack));
    }
}

// The board's presses as the user hears them: its categories' and its places'.
std::vector<RecordingAsset> pressesOf(const SoundPack& pack) {
    std::vector<RecordingAsset> out;
    for (const RecordingAsset& asset : deliveredRecordings()) {
        if (asset.pack && asset.pack->id == pack.id && asset.isPress()) out.push_back(asset);
    }
    return out;
}

// The coil's ping rings on over the board's decay on every key, press and release, as it does on
// the real switch: the decay's strongest line is the spring's (only the space bar's long body
// booms louder, under it), and the presses' decay stands as far above its noise as real presses'.
TEST(RecordingAssetsTest, BucklingSpringPingsOnEveryStroke) {
    const auto& packs = builtInPacks();
    const auto spring = std::find_if(packs.begin(), packs.end(),
                                     [](const SoundPackPtr& pack) { return pack->id == "ibm-buckling-spring"; });
    ASSERT_NE(spring, packs.end());
    const double pingHz = SwitchCharacter::fromPack(**spring).pingHz;
    for (const RecordingAsset& stroke : deliveredRecordings()) {
        if (stroke.pack != *spring) continue;
        SCOPED_TRACE(stroke.relativePath.toStdString());
        const RecordingMeasures& m = of(stroke.relativePath);
        if (stroke.relativePath != (*spring)->soundPath(sound::kSpace, sound::kDown)) {
            EXPECT_NEAR(m.decayLineHz, pingHz, 50.0);
        }
        if (!stroke.isPress()) continue;
        EXPECT_GE(m.decayTonalityDb, 29.0);
        EXPECT_LE(m.decayTonalityDb, 40.0);
    }
}

// Every press carries the faint tail of the case and the desk to about 100 ms (a long key's
// somewhat longer), yet 50 ms after its onset, where the next key lands in fast typing, it has
// fallen far below any key.
TEST(RecordingAssetsTest, PressesCarryAFaintTailThatNeverSmears) {
    for (const SoundPackPtr& pack : builtInPacks()) {
        for (const RecordingAsset& press : pressesOf(*pack)) {
            SCOPED_TRACE(press.relativePath.toStdString());
            const RecordingMeasures& m = of(press.relativePath);
            const bool longKey = press.place ? press.place->stabilised : press.category != sound::kAlpha;
            EXPECT_GE(m.tailMs, 80.0);
            EXPECT_LE(m.tailMs, longKey ? 180.0 : 130.0);
            EXPECT_LE(m.lateLevelDb, -40.0);
        }
    }
}

// A light switch lands as a small, high, quiet tick; a punchy one as a loud, low thump.
TEST(RecordingAssetsTest, LightAndPunchyPacksStandApart) {
    expectAllBelow(alphaPresses({"LIGHT"}, &RecordingMeasures::peakDbfs),
                   alphaPresses({"PUNCHY"}, &RecordingMeasures::peakDbfs));
    expectAllBelow(alphaPresses({"PUNCHY"}, &RecordingMeasures::impactCentroidHz),
                   alphaPresses({"LIGHT"}, &RecordingMeasures::impactCentroidHz));
    for (const SoundPackPtr& light : builtInPacks()) {
        for (const SoundPackPtr& punchy : builtInPacks()) {
            if (!hasWord(*light, "LIGHT") || !hasWord(*punchy, "PUNCHY")) continue;
            EXPECT_GE(packDistance({of(*light, sound::kAlpha, sound::kDown)}, {of(*punchy, sound::kAlpha, sound::kDown)}),
                      2.0 * kPackDistanceFloor);
        }
    }
}

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RecordingAssetsTest, SynthesiserWritesTheSameFilesEveryRun) {
    const char* synthesiser = std::getenv("TOCKO_SYNTH");
    ASSERT_NE(synthesiser, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess run;
    run.start(QString::fromLocal8Bit(synthesiser), {dir.path()});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    for (const RecordingAsset& asset : deliveredRecordings()) {
        const std::string path = asset.relativePath.toStdString();
        EXPECT_TRUE(contentOf(std::filesystem::path(dir.path().toStdString()) / path) == contentOf(assetRoot() / path))
            << path << " differs from a fresh run";
    }
}

TEST(SynthesiserTest, UnwritableFolderFailsWithAMessage) {
    const char* synthesiser = std::getenv("TOCKO_SYNTH");
    ASSERT_NE(synthesiser, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString blocker = dir.filePath(QStringLiteral("file"));
    std::ofstream(blocker.toStdString()) << "in the way";
    QProcess run;
    run.start(QString::fromLocal8Bit(synthesiser), {blocker});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_TRUE(run.readAllStandardError().contains("tocko_synth:"));
}

}  // namespace
}  // namespace tocko::synth
