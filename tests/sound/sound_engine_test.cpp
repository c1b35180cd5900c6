#include "app/sound/sound_engine.h"

#include "audio/signal_measures.h"
#include "sound/sound_fixture.h"
#include "tests/qt_application.h"

#include <gtest/gtest.h>

#include <QCoroFuture>

#include <sndfile.h>

#include <array>
#include <cmath>
#include <memory>
#include <tuple>

#include <map>

namespace tocko {
namespace {

using audio::Filter;
using audio::test_support::renderFrames;
using test_support::errorOf;

constexpr int kListenFrames = 16384;

class SoundEngineTest : public ::testing::Test {
protected:
    SoundEngineTest() { tocko::testing::qtApplication(); }

    void preload(const SoundPackPtr& pack) { ASSERT_EQ(errorOf(engine.preloadPack(pack)), std::nullopt); }

    // Waits until the play has started its voice (or given up), then renders what it sounds like.
    double levelOf(QCoro::Task<> play) {
        QCoro::waitFor(std::move(play));
        return test_support::rms(renderFrames(engine.audio(), kListenFrames));
    }

    // The sound handle of a finished load in the cache, or 0.
    audio::SoundHandle handleOf(const QString& key) const {
        const auto load = engine.cachedLoad(key);
        if (!load || !load->isFinished()) return 0;
        try {
            return load->result();
        } catch (const std::exception&) {
            return 0;
        }
    }

    // Whether the audio engine still knows the sound (a released one starts no voice).
    bool isLoaded(audio::SoundHandle sound) { return engine.audio().play(sound, 0.0f, 0.0f) != 0; }

    QStringList keysOf(const QString& packId) const {
        QStringList keys;
        for (const QString& key : engine.cacheKeys()) {
            if (key.startsWith(packId + u'|')) keys.append(key);
        }
        return keys;
    }

    test_support::SoundDataRoot data;
    TockoSoundEngine engine{data.path(), TockoSoundEngine::Output::Offline};
    SoundPackPtr piano = builtInPacks()[kDefaultPackIndex];  // "akko-piano-pro"
    SoundPackPtr cream = builtInPacks()[0];                  // "novelkeys-cream"
    SoundPackPtr missing = builtInPacks()[1];                // no recordings in the data root
    // Its eight category sounds and its board places' recordings.
    const qsizetype pianoSounds = 8 + test_support::keySoundLocations(*piano).size();
};

TEST_F(SoundEngineTest, PreloadLoadsThePackAndTheSharedMouseSounds) {
    EXPECT_FALSE(engine.audio().isRunning());
    preload(piano);
    EXPECT_TRUE(engine.audio().isRunning());
    EXPECT_EQ(engine.currentPackId(), piano->id);
    EXPECT_EQ(keysOf(piano->id).size(), pianoSounds);
    for (const QString& key : engine.cacheKeys()) EXPECT_NE(handleOf(key), 0u) << key.toStdString();
    EXPECT_NE(handleOf(QStringLiteral("akko-piano-pro|akko-piano-pro/space_down.wav")), 0u);
    EXPECT_NE(handleOf(QStringLiteral("asset|mouse_down.wav")), 0u);
    EXPECT_NE(handleOf(QStringLiteral("asset|mouse_up.wav")), 0u);
}

// A built-in pack's keys play the recording of their place on the board; the long keys no place
// lists, and a key without a known position, play their category's.
TEST_F(SoundEngineTest, BuiltInKeysPlayTheirBoardPlace) {
    data.writeSound("assets/akko-piano-pro/keys/row2-left_down.wav", 3000.0);  // Tab, Q, W, E
    data.writeSound("assets/akko-piano-pro/keys/row2-left_up.wav", 4000.0);
    preload(piano);
    const struct {
        const char* name;
        QString category;
        bool down;
        KeyPosition key;
        double hz;
    } cases[] = {
        {"Q's press", sound::kAlpha, true, 0x51, 3000.0},
        {"Q's release", sound::kAlpha, false, 0x51, 4000.0},
        {"W, in Q's place", sound::kAlpha, true, 0x57, 3000.0},
        {"P, in another place", sound::kAlpha, true, 0x50, test_support::kKeyHz},
        {"Enter", sound::kEnter, true, 0x0D, test_support::kEnterHz},
        {"no known position", sound::kAlpha, true, 0, test_support::kKeyHz},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QCoro::waitFor(engine.playCategory(c.category, c.down, piano, false, 0.0, 1.0, 0.5, c.key));
        const std::vector<float> heard = audio::test_support::channel(renderFrames(engine.audio(), kListenFrames),
                                                                      audio::test_support::kLeft);
        EXPECT_NEAR(test_support::frequencyOf(heard), c.hz, 0.01 * c.hz);
    }
}

TEST_F(SoundEngineTest, StartSetsTheEffectChainAndTheStoredTone) {
    engine.configureTone(0.1, 0.9);  // before the start: only stored
    EXPECT_FALSE(engine.audio().isRunning());
    preload(piano);
    const std::vector<std::tuple<Filter, int, float>> expected = {
        {Filter::Equalizer, 1, 64.0f},   {Filter::Equalizer, 2, 5.0f},    {Filter::Limiter, 1, -4.0f},
        {Filter::Limiter, 2, -1.0f},     {Filter::Limiter, 4, 45.0f},     {Filter::Limiter, 5, 0.5f},
        {Filter::Equalizer, 3, 2.724f},  // 1.75 x 0.9 + 0.42 + 0.9 x 0.9 x 0.9
    };
    for (const auto& [filter, number, value] : expected) {
        EXPECT_NEAR(engine.audio().filterParameter(filter, number), value, 1e-4) << number;
    }
}

struct ToneCase {
    double x, y;
    double storedX, storedY;
    std::array<float, 7> parameters;  // five band gains, bass boost wet and boost
};

TEST_F(SoundEngineTest, ToneSetsTheFilterParameters) {
    preload(piano);
    const ToneCase cases[] = {
        // The defaults: about 0.97, 0.92, 0.98, 2.17, 2.11, wet 0.18, boost 1.84.
        {0.72, 0.22, 0.72, 0.22, {0.97f, 0.92f, 0.98f, 2.17f, 2.11f, 0.18f, 1.84f}},
        // Out of range: stored as 1 and 0.
        {1.5, -0.5, 1.0, 0.0, {0.42f, 0.5f, 1.0f, 2.65f, 2.65f, 0.0f, 1.2f}},
        {-2.0, 7.0, 0.0, 1.0, {3.07f, 2.4f, 0.9f, 0.5f, 0.4f, 0.9f, 5.2f}},
    };
    for (const ToneCase& tone : cases) {
        SCOPED_TRACE(::testing::Message() << tone.x << ", " << tone.y);
        engine.configureTone(tone.x, tone.y);
        EXPECT_EQ(engine.toneX(), tone.storedX);
        EXPECT_EQ(engine.toneY(), tone.storedY);
        for (int band = 0; band < 5; ++band) {
            EXPECT_NEAR(engine.audio().filterParameter(Filter::Equalizer, 3 + band), tone.parameters[band], 0.006);
        }
        EXPECT_NEAR(engine.audio().filterParameter(Filter::BassBoost, 0), tone.parameters[5], 0.006);
        EXPECT_NEAR(engine.audio().filterParameter(Filter::BassBoost, 1), tone.parameters[6], 0.006);
    }
}

TEST_F(SoundEngineTest, SwitchingPacksReleasesThePreviousPackButNotTheSharedSounds) {
    preload(piano);
    std::map<QString, audio::SoundHandle> pianoHandles;
    for (const QString& key : keysOf(piano->id)) pianoHandles[key] = handleOf(key);
    const audio::SoundHandle mouseDown = handleOf(QStringLiteral("asset|mouse_down.wav"));
    ASSERT_EQ(static_cast<qsizetype>(pianoHandles.size()), pianoSounds);

    preload(cream);
    EXPECT_EQ(engine.currentPackId(), cream->id);
    EXPECT_TRUE(keysOf(piano->id).isEmpty());
    for (const auto& [key, sound] : pianoHandles) EXPECT_FALSE(isLoaded(sound)) << key.toStdString();
    EXPECT_TRUE(isLoaded(mouseDown));
    EXPECT_EQ(handleOf(QStringLiteral("asset|mouse_down.wav")), mouseDown);
    for (const QString& key : keysOf(cream->id)) EXPECT_TRUE(isLoaded(handleOf(key))) << key.toStdString();

    // The evicted pack still plays: its sounds load again on demand.
    EXPECT_GT(levelOf(engine.playCategory(sound::kAlpha, true, piano, false, 0.0, 1.0, 0.5)), 0.001);
}

TEST_F(SoundEngineTest, PreloadingTheCurrentPackAgainKeepsItsSounds) {
    preload(piano);
    const audio::SoundHandle alpha = handleOf(QStringLiteral("akko-piano-pro|akko-piano-pro/alpha_down.wav"));
    preload(piano);
    EXPECT_TRUE(isLoaded(alpha));
    EXPECT_EQ(keysOf(piano->id).size(), pianoSounds);
}

TEST_F(SoundEngineTest, AnEarlierPreloadFinishingLastDoesNotEvictTheLaterChoice) {
    // The start preloads the stored pack while the user picks another whose sounds are cached:
    // that later preload finishes at once, the earlier one only when its decoding is done.
    preload(piano);
    QCoro::Task<> earlier = engine.preloadPack(cream);
    preload(piano);
    ASSERT_EQ(errorOf(std::move(earlier)), std::nullopt);
    EXPECT_EQ(engine.currentPackId(), piano->id);
    EXPECT_EQ(keysOf(piano->id).size(), pianoSounds);
    for (const QString& key : keysOf(piano->id)) EXPECT_TRUE(isLoaded(handleOf(key))) << key.toStdString();
    EXPECT_TRUE(keysOf(cream->id).isEmpty()) << "nobody plays the superseded pack";
}

TEST_F(SoundEngineTest, FailedPreloadKeepsThePreviousPack) {
    preload(piano);
    const audio::SoundHandle alpha = handleOf(QStringLiteral("akko-piano-pro|akko-piano-pro/alpha_down.wav"));

    const std::optional<std::string> error = errorOf(engine.preloadPack(missing));
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
    EXPECT_EQ(engine.currentPackId(), piano->id);
    EXPECT_TRUE(isLoaded(alpha));
    EXPECT_EQ(keysOf(piano->id).size(), pianoSounds);
    EXPECT_GT(levelOf(engine.playCategory(sound::kAlpha, true, piano, false, 0.0, 1.0, 0.5)), 0.001);
}

// Keys that slice one 61 s recording into 32 parts each, 0.15 ms apart: a few MB on disk (and a
// pack no install lets through; it reaches the engine by a hand-edited folder), hours decoded.
SoundPackPtr overlappingSlicesPack(const test_support::SoundDataRoot& data) {
    auto pack = std::make_shared<SoundPack>(*data.customPack({{QStringLiteral("alpha_down"), QStringLiteral("a.wav")}}));
    audio::test_support::writeWav((data.path() + QStringLiteral("/custom/board.wav")).toStdString(), SF_FORMAT_PCM_16,
                                  8000, 1, audio::test_support::sine(440.0, 0.02, 8000, 61 * 8000));
    pack->id = QStringLiteral("overlapping-slices");
    int part = 0;
    for (const KeyPosition key : {0x41, 0x42, 0x43, 0x44}) {
        KeyClips clips;
        for (int i = 0; i < 32; ++i, ++part) clips.append({QStringLiteral("board.wav"), 0.15 * part, 0.15 * part + 60000.0});
        pack->keySounds[key].down = clips;
    }
    return pack;
}

TEST_F(SoundEngineTest, APackPastTheDecodedLimitIsRefusedBeforeAnythingIsDecoded) {
    preload(piano);
    const SoundPackPtr hostile = overlappingSlicesPack(data);

    EXPECT_EQ(errorOf(engine.preloadPack(hostile)), PackSoundsTooLongError().what());
    EXPECT_TRUE(keysOf(hostile->id).isEmpty()) << "nothing of it was loaded or started";
    EXPECT_EQ(engine.currentPackId(), piano->id);
    EXPECT_EQ(keysOf(piano->id).size(), pianoSounds);

    // Played without a preload, its keys stay silent instead of loading their parts one by one.
    for (const bool down : {true, false})
        EXPECT_LT(levelOf(engine.playCategory(sound::kAlpha, down, hostile, false, 0.0, 1.0, 0.5, 0x41)),
                  test_support::kSilence);
    EXPECT_TRUE(keysOf(hostile->id).isEmpty());

    // Under the limit the same recording loads: two parts of a minute.
    auto fewer = std::make_shared<SoundPack>(*hostile);
    fewer->keySounds.clear();
    fewer->keySounds[0x41].down = KeyClips{{QStringLiteral("board.wav"), 0.0, 60000.0}, {QStringLiteral("board.wav"), 0.15, 60000.15}};
    preload(fewer);
    EXPECT_EQ(engine.currentPackId(), fewer->id);
}

TEST_F(SoundEngineTest, FailedLoadStaysCachedAndSilentWithoutRetrying) {
    preload(piano);
    const QString tab = QStringLiteral("tab");
    EXPECT_LT(levelOf(engine.playCategory(tab, true, piano, false, 0.0, 1.0, 0.5)), test_support::kSilence);
    const QString key = QStringLiteral("akko-piano-pro|akko-piano-pro/tab_down.wav");
    ASSERT_TRUE(engine.cachedLoad(key).has_value());

    // The file appearing later changes nothing: the failed load is kept, not tried again.
    data.writeSound("assets/akko-piano-pro/tab_down.wav", test_support::kKeyHz);
    EXPECT_LT(levelOf(engine.playCategory(tab, true, piano, false, 0.0, 1.0, 0.5)), test_support::kSilence);
}

TEST_F(SoundEngineTest, TwoRequestsForOneSoundShareOneLoad) {
    // Nothing preloaded: both plays find the load running (or just finished) and wait for it.
    QCoro::Task<> first = engine.playCategory(sound::kAlpha, true, piano, false, 0.0, 1.0, 0.5);
    QCoro::Task<> second = engine.playCategory(sound::kAlpha, true, piano, false, 0.0, 1.0, 0.5);
    EXPECT_EQ(engine.cacheKeys(), QStringList{QStringLiteral("akko-piano-pro|akko-piano-pro/alpha_down.wav")});
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    renderFrames(engine.audio(), 512);
    ASSERT_EQ(engine.audio().activeVoiceCount(), 2);

    // Releasing the one cached sound silences both voices: they came from the same load.
    ASSERT_TRUE(engine.audio().disposeSound(handleOf(engine.cacheKeys().front())));
    renderFrames(engine.audio(), 512);
    EXPECT_EQ(engine.audio().activeVoiceCount(), 0);
}

TEST_F(SoundEngineTest, PlayKeyChoosesTheCategoryOfTheKey) {
    const std::pair<Qt::Key, const char*> cases[] = {
        {Qt::Key_Space, "space"},         {Qt::Key_Return, "enter"}, {Qt::Key_Enter, "enter"},
        {Qt::Key_Backspace, "backspace"}, {Qt::Key_Delete, "backspace"}, {Qt::Key_A, "alpha"},
        {Qt::Key_Tab, "alpha"},           {Qt::Key_Shift, "alpha"},
    };
    for (const auto& [key, category] : cases) {
        TockoSoundEngine fresh(data.path(), TockoSoundEngine::Output::Offline);
        QCoro::waitFor(fresh.playKey(false, key, piano, 1.0, 0.5));
        EXPECT_EQ(fresh.cacheKeys(), QStringList{QStringLiteral("akko-piano-pro|akko-piano-pro/%1_up.wav").arg(category)})
            << category;
    }
}

TEST_F(SoundEngineTest, CustomPackSoundsFollowTheirMapping) {
    const SoundPackPtr custom = data.customPack({
        {QStringLiteral("alpha_down"), QStringLiteral("sounds/a-down.wav")},
        {QStringLiteral("space_up"), std::nullopt},
        {QStringLiteral("mouse_down"), std::nullopt},
        {QStringLiteral("mouse_up"), QStringLiteral("sounds/click-up.wav")},
    });
    const QString directory = *custom->directory;

    EXPECT_GT(levelOf(engine.playCategory(sound::kAlpha, true, custom, false, 0.0, 1.0, 0.5)), 0.001);
    EXPECT_TRUE(engine.cachedLoad(QStringLiteral("custom-pack|") + directory + QStringLiteral("/sounds/a-down.wav")).has_value());

    // Mapped to none, or not mapped: silent, and nothing is cached for it.
    const QStringList before = engine.cacheKeys();
    EXPECT_LT(levelOf(engine.playCategory(sound::kSpace, false, custom, false, 0.0, 1.0, 0.5)), test_support::kSilence);
    EXPECT_LT(levelOf(engine.playCategory(sound::kEnter, true, custom, false, 0.0, 1.0, 0.5)), test_support::kSilence);
    EXPECT_LT(levelOf(engine.playMouse(true, custom, 0.5)), test_support::kSilence);  // the pack silences it
    EXPECT_EQ(engine.cacheKeys(), before);

    EXPECT_GT(levelOf(engine.playMouse(false, custom, 0.5)), 0.001);  // the pack's own sound
    EXPECT_TRUE(engine.cachedLoad(QStringLiteral("custom-pack|") + directory + QStringLiteral("/sounds/click-up.wav")).has_value());
    EXPECT_FALSE(engine.cachedLoad(QStringLiteral("asset|mouse_up.wav")).has_value());
}

TEST_F(SoundEngineTest, PacksWithoutTheirOwnMouseSoundsUseTheSharedOnes) {
    const SoundPackPtr custom = data.customPack({{QStringLiteral("alpha_down"), QStringLiteral("a.wav")}});
    EXPECT_GT(levelOf(engine.playMouse(true, custom, 0.5)), 0.001);
    EXPECT_GT(levelOf(engine.playMouse(false, piano, 0.5)), 0.001);
    EXPECT_GT(levelOf(engine.playMouse(true, nullptr, 0.5)), 0.001);
    EXPECT_EQ(engine.cacheKeys().size(), 2);
    EXPECT_TRUE(engine.cachedLoad(QStringLiteral("asset|mouse_down.wav")).has_value());
    EXPECT_TRUE(engine.cachedLoad(QStringLiteral("asset|mouse_up.wav")).has_value());
}

TEST_F(SoundEngineTest, CategoriesThatAreNotPlainNamesPlayNothing) {
    data.writeSound("assets/escape_down.wav", test_support::kKeyHz);  // outside the pack's folder
    for (const char* category : {"../escape", "a/b", "", "..\\escape"}) {
        EXPECT_LT(levelOf(engine.playCategory(QString::fromUtf8(category), true, piano, false, 0.0, 1.0, 0.5)), test_support::kSilence)
            << category;
    }
    EXPECT_TRUE(engine.cacheKeys().isEmpty());
}

TEST_F(SoundEngineTest, VariedPlaybackRateStaysWithinTheRange) {
    EXPECT_EQ(engine.variedPlaybackRate(0.0), 1.0);
    EXPECT_EQ(engine.variedPlaybackRate(-3.0), 1.0);
    EXPECT_EQ(engine.variedPlaybackRate(std::nan("")), 1.0);
    for (const double range : {0.28, 1.0, 5.0}) {
        const double spread = 0.04 * std::min(range, 1.0);
        double lowest = 2.0, highest = 0.0;
        for (int draw = 0; draw < 2000; ++draw) {
            const double rate = engine.variedPlaybackRate(range);
            lowest = std::min(lowest, rate);
            highest = std::max(highest, rate);
        }
        EXPECT_GE(lowest, 1.0 - spread) << range;
        EXPECT_LT(highest, 1.0 + spread) << range;
        // Draws cover the range rather than sticking to one value.
        EXPECT_GT(highest - lowest, 1.5 * spread) << range;
    }
}

TEST_F(SoundEngineTest, DisposeReleasesEverythingAndNothingStartsAgain) {
    preload(piano);
    const audio::SoundHandle alpha = handleOf(QStringLiteral("akko-piano-pro|akko-piano-pro/alpha_down.wav"));
    QCoro::waitFor(engine.dispose());
    EXPECT_TRUE(engine.cacheKeys().isEmpty());
    EXPECT_FALSE(engine.audio().isRunning());
    EXPECT_FALSE(engine.audio().disposeSound(alpha));

    QCoro::waitFor(engine.playCategory(sound::kAlpha, true, piano, false, 0.0, 1.0, 0.5));
    EXPECT_EQ(errorOf(engine.preloadPack(cream)), std::nullopt);
    EXPECT_FALSE(engine.audio().isRunning());
    EXPECT_TRUE(engine.cacheKeys().isEmpty());
}

TEST_F(SoundEngineTest, DisposeBeforeAnyStartKeepsTheDeviceClosed) {
    QCoro::waitFor(engine.dispose());
    QCoro::waitFor(engine.playMouse(true, piano, 0.5));
    EXPECT_FALSE(engine.audio().isRunning());
}

TEST_F(SoundEngineTest, LoadsFinishingAfterTheEngineIsGoneAreHarmless) {
    auto early = std::make_unique<TockoSoundEngine>(data.path(), TockoSoundEngine::Output::Offline);
    QCoro::Task<> play = early->playCategory(sound::kAlpha, true, piano, false, 0.0, 1.0, 0.5);
    QCoro::Task<> preload = early->preloadPack(cream);
    early.reset();
    // The loads' completions arrive on the event loop after the engine is gone.
    QCoro::waitFor(std::move(play));
    EXPECT_EQ(errorOf(std::move(preload)), std::nullopt);
}

}  // namespace
}  // namespace tocko
