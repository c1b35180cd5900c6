#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "audio/audio_engine.h"
#include "audio/signal_measures.h"
#include "audio/wav_fixture.h"

namespace tocko::audio {
namespace {

using namespace test_support;

constexpr int kSecond = kSampleRate;

struct Setting {
    Filter filter;
    int number;
    float value;
};

// An offline engine with these filters and settings, rendered past the settings' glides.
std::unique_ptr<AudioEngine> engineWith(const std::vector<Filter>& filters, const std::vector<Setting>& settings,
                                        int bufferFrames = 512) {
    auto engine = std::make_unique<AudioEngine>("");
    engine->initOffline(bufferFrames);
    for (Filter filter : filters) engine->activateFilter(filter);
    for (const Setting& s : settings) engine->setFilterParameter(s.filter, s.number, s.value);
    renderFrames(*engine, 4096);
    return engine;
}

// Plays one second of white noise through the given filters and settings; returns the left side.
std::vector<float> noiseThrough(const std::vector<Filter>& filters, const std::vector<Setting>& settings) {
    const auto engine = engineWith(filters, settings);
    engine->play(engine->addSound(noiseSound(0.2f, kSecond)), 1.0f, 0.0f);
    return channel(renderFrames(*engine, kSecond), kLeft);
}

// Power of a noise signal around `frequency` (±10 %): one frequency alone varies too much.
double bandPower(const std::vector<float>& mono, double frequency) {
    double sum = 0.0;
    for (int step = -4; step <= 4; ++step) sum += powerAt(mono, frequency * (1.0 + 0.025 * step));
    return sum;
}

// Output power around `frequency` relative to the same noise through the flat filter.
double gainAt(const std::vector<float>& shaped, const std::vector<float>& flat, double frequency) {
    return bandPower(shaped, frequency) / bandPower(flat, frequency);
}

TEST(Equalizer, FlatBandsLeaveTheSpectrumAlone) {
    const auto dry = noiseThrough({}, {});
    const auto flat = noiseThrough({Filter::Equalizer}, {});
    for (double frequency : {60.0, 500.0, 3000.0, 12000.0}) EXPECT_NEAR(gainAt(flat, dry, frequency), 1.0, 0.02);
}

TEST(Equalizer, RaisingABandRaisesItsPartOfTheSpectrum) {
    const auto flat = noiseThrough({Filter::Equalizer}, {});
    struct Case {
        int band;
        double inside;   // a frequency the band covers
        double outside;  // one it leaves alone
    };
    for (const Case& c : {Case{0, 50.0, 5000.0}, Case{2, 950.0, 60.0}, Case{4, 14000.0, 200.0}}) {
        SCOPED_TRACE(c.band);
        const auto raised = noiseThrough({Filter::Equalizer}, {{Filter::Equalizer, 3 + c.band, 3.0f}});
        const auto lowered = noiseThrough({Filter::Equalizer}, {{Filter::Equalizer, 3 + c.band, 0.3f}});
        EXPECT_GT(gainAt(raised, flat, c.inside), 6.0);   // +9.5 dB asked for
        EXPECT_LT(gainAt(lowered, flat, c.inside), 0.2);  // -10.5 dB asked for
        EXPECT_NEAR(gainAt(raised, flat, c.outside), 1.0, 0.25);
    }
}

TEST(Equalizer, TiltTowardsLowOrHighMovesTheBalance) {
    // The shapes a tone pad gives at its corners: low bands up and high bands down, or the reverse.
    const auto warm = noiseThrough({Filter::Equalizer}, {{Filter::Equalizer, 3, 2.5f}, {Filter::Equalizer, 4, 2.0f},
                                                         {Filter::Equalizer, 6, 0.5f}, {Filter::Equalizer, 7, 0.4f}});
    const auto bright = noiseThrough({Filter::Equalizer}, {{Filter::Equalizer, 3, 0.4f}, {Filter::Equalizer, 4, 0.5f},
                                                           {Filter::Equalizer, 6, 2.6f}, {Filter::Equalizer, 7, 2.6f}});
    EXPECT_GT(bandPower(warm, 100.0), 10.0 * bandPower(bright, 100.0));
    EXPECT_GT(bandPower(bright, 12000.0), 10.0 * bandPower(warm, 12000.0));
}

TEST(BassBoost, AddsLowEndAndLeavesTheTopAlone) {
    const auto flat = noiseThrough({Filter::BassBoost}, {});
    const auto boosted =
        noiseThrough({Filter::BassBoost}, {{Filter::BassBoost, 0, 1.0f}, {Filter::BassBoost, 1, 4.0f}});
    const auto halfWet =
        noiseThrough({Filter::BassBoost}, {{Filter::BassBoost, 0, 0.5f}, {Filter::BassBoost, 1, 4.0f}});
    EXPECT_GT(gainAt(boosted, flat, 50.0), 20.0);  // (1 + 4)^2 at the bottom
    EXPECT_GT(gainAt(boosted, flat, 50.0), gainAt(halfWet, flat, 50.0));
    EXPECT_GT(gainAt(halfWet, flat, 50.0), 4.0);
    EXPECT_NEAR(gainAt(boosted, flat, 6000.0), 1.0, 0.05);
}

// A full-scale burst: 64 voices of loud noise and square waves, at gain 3, through the chain and
// settings the sound engine uses.
TEST(Limiter, FullScaleBurstOfSixtyFourVoicesNeverPassesTheCeiling) {
    const auto chain = engineWith(
        {Filter::Equalizer, Filter::BassBoost, Filter::Limiter},
        {{Filter::Equalizer, 3, 0.97f}, {Filter::Equalizer, 4, 0.92f}, {Filter::Equalizer, 5, 0.98f},
         {Filter::Equalizer, 6, 2.17f}, {Filter::Equalizer, 7, 2.11f}, {Filter::BassBoost, 0, 0.18f},
         {Filter::BassBoost, 1, 1.84f}, {Filter::Limiter, 1, -4.0f}, {Filter::Limiter, 2, -1.0f},
         {Filter::Limiter, 5, 0.5f}, {Filter::Limiter, 4, 45.0f}});
    AudioEngine& engine = *chain;
    engine.setMaxActiveVoiceCount(64);
    std::vector<float> square(4410);
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    const SoundHandle sounds[] = {engine.addSound(noiseSound(1.0f, 4410, 3)), engine.addSound(stereoSound(square)),
                                  engine.addSound(constantSound(1.0f, 4410))};

    for (int voice = 0; voice < 64; ++voice) engine.play(sounds[voice % 3], 3.0f, (voice % 3) - 1.0f);
    const auto burst = renderFrames(engine, 8192);
    for (int voice = 0; voice < 64; ++voice) engine.play(sounds[voice % 3], 3.0f, 0.0f, 0.96f + 0.00125f * voice);
    const auto second = renderFrames(engine, 8192);

    const float ceiling = std::pow(10.0f, -1.0f / 20.0f);
    EXPECT_LE(peak(burst), ceiling);
    EXPECT_LE(peak(second), ceiling);
    EXPECT_GT(peak(burst), 0.8f * ceiling);  // limited, not silenced
}

TEST(Limiter, SignalBelowTheThresholdPassesUnchangedButDelayedByTheAttack) {
    // An attack of 1 ms: 44 frames of look-ahead.
    const auto limiter = engineWith({Filter::Limiter},
                                    {{Filter::Limiter, 1, -4.0f}, {Filter::Limiter, 2, -1.0f}, {Filter::Limiter, 5, 1.0f}});
    AudioEngine& engine = *limiter;
    const auto tone = sine(441.0, 0.5, kSampleRate, 4096);
    engine.play(engine.addSound(stereoSound(tone)), 1.0f, -1.0f);

    const auto left = channel(renderFrames(engine, 4096), kLeft);

    for (int i = 0; i < 44; ++i) ASSERT_EQ(left[i], 0.0f);
    for (int i = 44; i < 4096; ++i) ASSERT_NEAR(left[i], tone[i - 44], 1e-5) << i;
}

TEST(Limiter, LouderInputIsHeldAtTheCeilingWithoutClipping) {
    const auto limiter = engineWith({Filter::Limiter}, {{Filter::Limiter, 1, -12.0f}, {Filter::Limiter, 2, -6.0f}});
    AudioEngine& engine = *limiter;
    engine.play(engine.addSound(stereoSound(sine(100.0, 1.0, kSampleRate, kSecond))), 2.0f, -1.0f);

    const auto left = channel(renderFrames(engine, kSecond), kLeft);
    const std::vector<float> steady(left.begin() + kSecond / 2, left.end());

    const float ceiling = std::pow(10.0f, -6.0f / 20.0f);
    EXPECT_LE(peak(steady), ceiling);
    EXPECT_GT(peak(steady), 0.9f * ceiling);
    // Gain riding, not clipping (which would leave the third harmonic near -10 dB).
    EXPECT_LT(powerAt(steady, 300.0), 1e-3 * powerAt(steady, 100.0));

    // A lowered ceiling holds from the next sample on, also while the look-ahead changes length.
    engine.setFilterParameter(Filter::Limiter, 2, -20.0f);
    EXPECT_LE(peak(renderFrames(engine, 4096)), std::pow(10.0f, -20.0f / 20.0f));
    engine.setFilterParameter(Filter::Limiter, 5, 50.0f);
    EXPECT_LE(peak(renderFrames(engine, 8192)), std::pow(10.0f, -20.0f / 20.0f));
    engine.setFilterParameter(Filter::Limiter, 5, 0.1f);
    EXPECT_LE(peak(renderFrames(engine, 8192)), std::pow(10.0f, -20.0f / 20.0f));
}

TEST(Effects, FiltersActInTheOrderOfActivation) {
    const std::vector<Setting> settings{{Filter::BassBoost, 0, 1.0f}, {Filter::BassBoost, 1, 4.0f},
                                        {Filter::Limiter, 2, -6.0f}};
    const auto limitedLast = engineWith({Filter::BassBoost, Filter::Limiter}, settings);
    const auto boostedLast = engineWith({Filter::Limiter, Filter::BassBoost, Filter::Limiter}, settings);
    const auto loudLowTone = stereoSound(sine(60.0, 0.4, kSampleRate, kSecond / 2));
    limitedLast->play(limitedLast->addSound(loudLowTone), 1.0f, 0.0f);
    boostedLast->play(boostedLast->addSound(loudLowTone), 1.0f, 0.0f);

    const float ceiling = std::pow(10.0f, -6.0f / 20.0f);
    EXPECT_LE(peak(renderFrames(*limitedLast, kSecond / 2)), ceiling);
    EXPECT_GT(peak(renderFrames(*boostedLast, kSecond / 2)), 2.0f * ceiling);  // the boost comes after the limit
}

// A parameter change glides: the largest step between neighbouring samples stays near that of the
// steady signal, where an abrupt change would jump.
TEST(Effects, ParameterChangesAreSmoothed) {
    for (const Setting& change : {Setting{Filter::Equalizer, 3, 4.0f}, Setting{Filter::Equalizer, 3, 0.0f},
                                  Setting{Filter::BassBoost, 0, 1.0f}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(change.filter) << " " << change.number << " = " << change.value);
        std::vector<Setting> start;
        if (change.filter == Filter::BassBoost) start.push_back({Filter::BassBoost, 1, 10.0f});
        const auto chain = engineWith({change.filter}, start, 64);
        AudioEngine& engine = *chain;
        engine.play(engine.addSound(stereoSound(sine(80.0, 0.4, kSampleRate, kSecond))), 1.0f, -1.0f);
        const auto before = channel(renderFrames(engine, kSecond / 4), kLeft);
        engine.setFilterParameter(change.filter, change.number, change.value);
        const auto after = channel(renderFrames(engine, kSecond / 4), kLeft);

        const auto largestStep = [](const std::vector<float>& mono, float last) {
            float largest = 0.0f;
            for (float sample : mono) largest = std::max(largest, std::abs(sample - last)), last = sample;
            return largest;
        };
        const float steadyBefore = largestStep({before.begin() + 1, before.end()}, before.front());
        const float steadyAfter = largestStep({after.end() - 4410, after.end()}, after[after.size() - 4411]);
        EXPECT_LT(largestStep(after, before.back()), 1.5f * std::max(steadyBefore, steadyAfter));
    }
}

}  // namespace
}  // namespace tocko::audio
