// What the engine's plays sound like, rendered offline through the whole effect chain and measured.
#include "app/sound/sound_engine.h"

#include "audio/signal_measures.h"
#include "sound/sound_fixture.h"
#include "tests/qt_application.h"

#include <gtest/gtest.h>

#include <QCoroFuture>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace tocko {
namespace {

using audio::test_support::channel;
using audio::test_support::kLeft;
using audio::test_support::kRight;
using audio::test_support::renderFrames;
using test_support::errorOf;
using test_support::rms;

constexpr int kListenFrames = 16384;  // the 300 ms recording and the tails of the effects
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Levels {
    double left;
    double right;
};

class SoundEngineRenderTest : public ::testing::Test {
protected:
    SoundEngineRenderTest() {
        tocko::testing::qtApplication();
        EXPECT_EQ(errorOf(engine.preloadPack(piano)), std::nullopt);
        settle();
    }

    // Lets smoothed parameter changes reach their targets before anything is measured.
    void settle() { renderFrames(engine.audio(), audio::kSampleRate); }

    std::vector<float> listen(QCoro::Task<> play) {
        QCoro::waitFor(std::move(play));
        return renderFrames(engine.audio(), kListenFrames);
    }

    // The same recording started straight on the audio engine: the reference for gain and pan.
    std::vector<float> listenDirect(const QString& soundName, float gain, float pan, float speed = 1.0f) {
        const QString key = QStringLiteral("akko-piano-pro|akko-piano-pro/") + soundName;
        const audio::SoundHandle sound = engine.cachedLoad(key)->result();
        EXPECT_NE(engine.audio().play(sound, gain, pan, speed), 0u);
        return renderFrames(engine.audio(), kListenFrames);
    }

    double levelOfCategory(const QString& category, double volume) {
        return rms(channel(listen(engine.playCategory(category, true, piano, false, 0.0, 1.0, volume)), kLeft));
    }

    static Levels levels(const std::vector<float>& out) { return {rms(channel(out, kLeft)), rms(channel(out, kRight))}; }

    test_support::SoundDataRoot data;
    TockoSoundEngine engine{data.path(), TockoSoundEngine::Output::Offline};
    SoundPackPtr piano = builtInPacks()[kDefaultPackIndex];
};

TEST_F(SoundEngineRenderTest, GainIsTwoPointTwoTimesVolumeWithinZeroToThree) {
    // The pack's levelling gain stands apart from the volume's.
    const double unity = rms(listenDirect(QStringLiteral("alpha_down.wav"), float(piano->gain), 0.0f));
    ASSERT_GT(unity, 0.001);
    const struct {
        double volume;
        double gain;
    } cases[] = {{0.5, 1.1}, {1.0, 2.2}, {2.0, 3.0}, {-1.0, 0.0}, {kNaN, 0.0}};
    for (const auto& [volume, gain] : cases) {
        const double measured =
            rms(listen(engine.playCategory(sound::kAlpha, true, piano, false, 0.0, 1.0, volume))) / unity;
        EXPECT_NEAR(measured, gain, 0.01 * gain + 1e-6) << "volume " << volume;
    }
}

TEST_F(SoundEngineRenderTest, VolumeVariationKeepsTheGainWithinSixPercent) {
    // The pack's levelling gain stands apart from the volume's.
    const double unity = rms(listenDirect(QStringLiteral("alpha_down.wav"), float(piano->gain), 0.0f));
    std::vector<double> gains;
    for (int play = 0; play < 8; ++play) {
        gains.push_back(rms(listen(engine.playCategory(sound::kAlpha, true, piano, true, 0.0, 1.0, 1.0))) / unity);
        EXPECT_GE(gains.back(), 2.068 * 0.995);
        EXPECT_LE(gains.back(), 2.332 * 1.005);
    }
    const auto [lowest, highest] = std::minmax_element(gains.begin(), gains.end());
    EXPECT_GT(*highest - *lowest, 0.01) << "every play had the same volume";
}

TEST_F(SoundEngineRenderTest, PackGainMultipliesEveryStrokeAfterTheVolumesBound) {
    const double unity = rms(listenDirect(QStringLiteral("alpha_down.wav"), 1.0f, 0.0f));
    for (const double gain : {0.5, 1.0, 2.0}) {
        auto leveled = std::make_shared<SoundPack>(*piano);
        leveled->gain = gain;
        for (const double volume : {0.5, 2.0}) {
            const double measured =
                rms(listen(engine.playCategory(sound::kAlpha, true, leveled, false, 0.0, 1.0, volume))) / unity;
            EXPECT_NEAR(measured, std::min(2.2 * volume, 3.0) * gain, 0.01 * gain * volume)
                << "gain " << gain << " volume " << volume;
        }
    }
}

TEST_F(SoundEngineRenderTest, PanIsClampedToTheSides) {
    const struct {
        double requested;
        float played;
    } cases[] = {{-3.0, -1.0f}, {3.0, 1.0f}, {0.4, 0.4f}, {kNaN, 0.0f}};
    for (const auto& [requested, played] : cases) {
        const Levels measured =
            levels(listen(engine.playCategory(sound::kAlpha, true, piano, false, requested, 1.0, 0.5)));
        const Levels expected = levels(listenDirect(QStringLiteral("alpha_down.wav"), 1.1f * float(piano->gain), played));
        EXPECT_NEAR(measured.left, expected.left, 0.01 * expected.left + 1e-6) << "pan " << requested;
        EXPECT_NEAR(measured.right, expected.right, 0.01 * expected.right + 1e-6) << "pan " << requested;
    }
    // Fully to one side leaves the other silent.
    const Levels left = levels(listen(engine.playCategory(sound::kAlpha, true, piano, false, -3.0, 1.0, 0.5)));
    EXPECT_LT(left.right, 0.01 * left.left);
}

TEST_F(SoundEngineRenderTest, RateIsClampedToTwentyPercent) {
    const struct {
        double requested;
        double played;
    } cases[] = {{1.5, 1.2}, {0.5, 0.8}, {1.03, 1.03}, {1.0, 1.0}, {kNaN, 1.0}};
    for (const auto& [requested, played] : cases) {
        const double frequency = test_support::frequencyOf(
            channel(listen(engine.playCategory(sound::kAlpha, true, piano, false, 0.0, requested, 0.5)), kLeft));
        EXPECT_NEAR(frequency, test_support::kKeyHz * played, 0.001 * test_support::kKeyHz) << "rate " << requested;
    }
}

TEST_F(SoundEngineRenderTest, RateShortensTheSoundAsSpeedDoes) {
    const float threshold = 0.2f * test_support::kAmplitude;
    const long normal = audio::test_support::soundingFrames(
        listen(engine.playCategory(sound::kAlpha, true, piano, false, 0.0, 1.0, 0.5)), threshold);
    const long fast = audio::test_support::soundingFrames(
        listen(engine.playCategory(sound::kAlpha, true, piano, false, 0.0, 1.5, 0.5)), threshold);
    EXPECT_NEAR(static_cast<double>(fast) / normal, 1.0 / 1.2, 0.01);
}

struct TonePoint {
    const char* corner;
    double x;
    double y;
};

TEST_F(SoundEngineRenderTest, ToneCornersMoveTheSpectrumTheWayTheirNamesSay) {
    // The pad's corners: "Mellow" top left, "Brilliant" top right, "Deep" bottom left, "Crisp"
    // bottom right; y runs downwards.
    const TonePoint corners[] = {{"Mellow", 0, 0}, {"Brilliant", 1, 0}, {"Deep", 0, 1}, {"Crisp", 1, 1}};
    std::map<std::string, std::pair<double, double>> lowHigh;
    for (const TonePoint& corner : corners) {
        engine.configureTone(corner.x, corner.y);
        settle();
        lowHigh[corner.corner] = {levelOfCategory(sound::kBackspace, 0.2), levelOfCategory(sound::kEnter, 0.2)};
    }
    const auto low = [&](const char* corner) { return lowHigh[corner].first; };
    const auto high = [&](const char* corner) { return lowHigh[corner].second; };

    EXPECT_GT(low("Deep"), 1.2 * low("Mellow"));
    EXPECT_GT(low("Mellow"), 1.2 * low("Brilliant"));
    EXPECT_GT(low("Deep"), 1.2 * low("Crisp"));
    for (const char* bright : {"Crisp", "Brilliant"}) {
        for (const char* dark : {"Deep", "Mellow"}) {
            EXPECT_GT(high(bright), 1.2 * high(dark)) << bright << " against " << dark;
            EXPECT_GT(low(dark), 1.2 * low(bright)) << dark << " against " << bright;
        }
    }
}

TEST_F(SoundEngineRenderTest, DefaultToneSoundsDifferentFromAFlatChain) {
    const double low = levelOfCategory(sound::kBackspace, 0.2);
    const double high = levelOfCategory(sound::kEnter, 0.2);

    audio::AudioEngine flat(data.path().toStdString());
    flat.initOffline(512);
    const auto flatLevel = [&](const char* asset) {
        flat.play(flat.loadAsset(asset), 0.44f, 0.0f);
        return rms(channel(renderFrames(flat, kListenFrames), kLeft));
    };
    const double flatLow = flatLevel("assets/akko-piano-pro/backspace_down.wav");
    const double flatHigh = flatLevel("assets/akko-piano-pro/enter_down.wav");

    // The default tone lifts the highs against the lows by far more than measuring noise.
    EXPECT_GT(std::abs(std::log((high / low) / (flatHigh / flatLow))), std::log(1.25));
}

}  // namespace
}  // namespace tocko
