// The measures themselves, on signals whose answers are known.

#include "tools/synth_report/recording_analysis.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>

namespace tocko::synth {
namespace {

constexpr int kRate = 44100;

// A sine with 5 ms raised-cosine edges, so its spectrum is a clean line.
std::vector<double> softSine(double hz, double seconds, double amplitude) {
    const int n = static_cast<int>(seconds * kRate);
    const int edge = kRate / 200;
    std::vector<double> out(n);
    for (int i = 0; i < n; ++i) {
        const double rise = std::min({1.0, (i + 0.5) / edge, (n - i - 0.5) / edge});
        const double shape = 0.5 - 0.5 * std::cos(std::numbers::pi * rise);
        out[i] = amplitude * shape * std::sin(2.0 * std::numbers::pi * hz * i / kRate);
    }
    return out;
}

struct SignalCase {
    const char* name;
    std::vector<double> samples;
    double centroidLow, centroidHigh;
    double above2kHzLowDb, above2kHzHighDb;  // of the impact
};

TEST(RecordingAnalysisTest, CentroidAndImpactHighShareFollowTheSpectrum) {
    std::vector<double> mixed = softSine(300.0, 0.1, 0.5);
    const std::vector<double> high = softSine(6000.0, 0.1, 0.5);
    for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] += high[i];
    const std::vector<SignalCase> cases = {
        {"300 Hz", softSine(300.0, 0.1, 0.5), 280.0, 330.0, -200.0, -15.0},
        {"6 kHz", softSine(6000.0, 0.1, 0.5), 5800.0, 6300.0, -0.15, 0.0},
        {"equal parts 300 Hz and 6 kHz", mixed, 2800.0, 3400.0, -4.0, -2.2},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordingMeasures m = measureSamples(c.samples, kRate);
        EXPECT_GE(m.centroidHz, c.centroidLow);
        EXPECT_LE(m.centroidHz, c.centroidHigh);
        EXPECT_GE(m.impactAbove2kHzDb, c.above2kHzLowDb);
        EXPECT_LE(m.impactAbove2kHzDb, c.above2kHzHighDb);
    }
}

// Deterministic white noise (a linear congruential generator), falling with time constant `tau`.
std::vector<double> noiseBurst(double seconds, double tau, double amplitude, unsigned seed = 1) {
    std::vector<double> out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double white = static_cast<double>(seed) / 4294967296.0 * 2.0 - 1.0;
        out[i] = amplitude * white * std::exp(-static_cast<double>(i) / kRate / tau);
    }
    return out;
}

// `burst` added into `into` starting `ms` in.
void addAt(std::vector<double>& into, double ms, const std::vector<double>& burst) {
    const auto start = static_cast<std::size_t>(ms * kRate / 1000.0);
    for (std::size_t i = 0; i < burst.size() && start + i < into.size(); ++i) into[start + i] += burst[i];
}

std::vector<double> silence(double seconds) { return std::vector<double>(static_cast<std::size_t>(seconds * kRate)); }

TEST(RecordingAnalysisTest, ImpactIsMeasuredFromTheOnset) {
    // 20 ms of silence, then a 6 kHz tone with a faint 300 Hz hum far below the onset threshold:
    // measured from the file's start the impact would be silence and hum.
    std::vector<double> late = silence(0.1);
    addAt(late, 20.0, softSine(6500.0, 0.05, 0.5));
    for (std::size_t i = 0; i < late.size(); ++i) late[i] += 0.0005 * std::sin(2.0 * std::numbers::pi * 300.0 * i / kRate);
    const RecordingMeasures tone = measureSamples(late, kRate);
    EXPECT_NEAR(tone.onsetMs, 20.0, 1.0);
    EXPECT_GT(tone.impactAbove6kHzDb, -1.0);
    EXPECT_GT(tone.impactCentroidHz, 5000.0);

    // White noise spreads evenly: 16 of its 22 kHz lie above 6 kHz, 20 above 2 kHz.
    const RecordingMeasures white = measureSamples(noiseBurst(0.05, 1.0, 0.5), kRate);
    EXPECT_NEAR(white.impactAbove6kHzDb, 10.0 * std::log10(16.05 / 22.05), 0.6);
    EXPECT_NEAR(white.impactAbove2kHzDb, 10.0 * std::log10(20.05 / 22.05), 0.3);

    const RecordingMeasures low = measureSamples(softSine(300.0, 0.05, 0.5), kRate);
    EXPECT_LT(low.impactAbove2kHzDb, -20.0);
    EXPECT_LT(low.impactAbove6kHzDb, low.impactAbove2kHzDb);
}

TEST(RecordingAnalysisTest, DecayTonalityTellsRingingFromNoise) {
    struct Case {
        const char* name;
        std::vector<double> samples;
        double lowDb, highDb;
    };
    std::vector<double> ringing(static_cast<std::size_t>(0.1 * kRate));
    for (std::size_t i = 0; i < ringing.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        ringing[i] = 0.8 * std::sin(2.0 * std::numbers::pi * 1003.0 * t) * std::exp(-t / 0.05);
    }
    std::vector<double> ringOverNoise = noiseBurst(0.1, 0.03, 0.3);
    for (std::size_t i = 0; i < ringOverNoise.size(); ++i) ringOverNoise[i] += 0.1 * ringing[i];
    const std::vector<Case> cases = {
        // Nothing but the line: only the taper keeps the window's edges from spreading it.
        {"a struck bar", ringing, 100.0, 400.0},
        {"damped noise", noiseBurst(0.1, 0.03, 0.8), 3.0, 25.0},
        {"a faint line in the noise", ringOverNoise, 15.0, 40.0},
        // Less than 10 ms of decay left after 20 ms: nothing to measure.
        {"a 25 ms click", noiseBurst(0.025, 0.002, 0.8), 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double tonality = measureSamples(c.samples, kRate).decayTonalityDb;
        EXPECT_GE(tonality, c.lowDb);
        EXPECT_LE(tonality, c.highDb);
    }
    EXPECT_NEAR(measureSamples(ringOverNoise, kRate).decayLineHz, 1003.0, 11.0);
}

TEST(RecordingAnalysisTest, TransientsCountSeparateHits) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> hits;  // ms after the start, amplitude
        double riseMs;  // how long each hit takes to reach its peak
        double fallMs;  // its time constant after that
        int expected;
    };
    const std::vector<Case> cases = {
        {"one hit", {{1.0, 0.8}}, 0.0, 0.4, 1},
        // Its energy jumps in two successive quarters: still one hit.
        {"one soft hit, rising over a millisecond", {{1.0, 0.8}}, 1.0, 2.0, 1},
        {"touch, click and bottom-out", {{1.0, 0.2}, {3.0, 0.5}, {5.5, 0.9}}, 0.0, 0.4, 3},
        {"a bounce too close to tell apart", {{1.0, 0.8}, {1.3, 0.8}}, 0.0, 0.4, 1},
        {"a touch 45 dB under the landing", {{1.0, 0.005}, {4.0, 0.9}}, 0.0, 0.4, 1},
        {"a rattle after the first 15 ms", {{1.0, 0.8}, {25.0, 0.8}}, 0.0, 0.4, 1},
        {"a hit lost in the ring of the last", {{1.0, 0.9}, {2.0, 0.2}}, 0.0, 0.4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> samples = silence(0.05);
        unsigned seed = 7;
        for (const auto& [ms, amplitude] : c.hits) {
            std::vector<double> burst = noiseBurst(0.02, c.fallMs / 1000.0, amplitude, ++seed);
            const double riseSamples = c.riseMs * kRate / 1000.0;
            for (std::size_t i = 0; i < burst.size() && i < riseSamples; ++i) burst[i] *= (i + 1.0) / riseSamples;
            addAt(samples, ms, burst);
        }
        EXPECT_EQ(measureSamples(samples, kRate).transientsFirst15Ms, c.expected);
    }
}

TEST(RecordingAnalysisTest, LevelsOffsetAndTail) {
    std::vector<double> samples = softSine(1000.0, 0.1, 0.5);
    const RecordingMeasures sine = measureSamples(samples, kRate);
    EXPECT_NEAR(sine.durationMs, 100.0, 0.1);
    EXPECT_NEAR(sine.peakDbfs, 20.0 * std::log10(0.5), 0.05);
    EXPECT_NEAR(sine.rms, 0.5 / std::sqrt(2.0), 0.02);
    EXPECT_NEAR(sine.mean, 0.0, 1e-4);
    EXPECT_LT(sine.tailPeakDbfs, -15.0);  // inside the 5 ms fade-out
    EXPECT_NEAR(sine.lastSample, 0.0, 0.01);

    for (double& sample : samples) sample += 0.01;
    const RecordingMeasures offset = measureSamples(samples, kRate);
    EXPECT_NEAR(offset.mean, 0.01, 1e-4);
    EXPECT_NEAR(offset.lastSample, 0.01, 0.01);
}

// A ring falling 8.7 dB every 10 ms is 65 dB down after 74.8 ms and 43.4 dB down after 50 ms.
TEST(RecordingAnalysisTest, TailLengthAndWhatIsLeftForTheNextKey) {
    std::vector<double> ring = silence(0.15);
    addAt(ring, 5.0, [] {
        std::vector<double> out(static_cast<std::size_t>(0.14 * kRate));
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            out[i] = 0.8 * std::sin(2.0 * std::numbers::pi * 1000.0 * t + 0.5) * std::exp(-t / 0.01);
        }
        return out;
    }());
    const RecordingMeasures m = measureSamples(ring, kRate);
    EXPECT_NEAR(m.tailMs, 74.8, 1.5);
    EXPECT_NEAR(m.lateLevelDb, -43.4, 0.6);

    // Over before 50 ms: nothing is left for the next key.
    EXPECT_EQ(measureSamples(softSine(1000.0, 0.04, 0.5), kRate).lateLevelDb, 0.0);
}

TEST(RecordingAnalysisTest, FileThatIsNoAudioIsReportedByName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path notAudio = dir.filePath(QStringLiteral("notes.wav")).toStdString();
    std::ofstream(notAudio) << "these are not samples";
    try {
        measureRecording(notAudio);
        FAIL() << "a text file was measured as audio";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("notes.wav"), std::string::npos) << error.what();
    }
    EXPECT_THROW(measureRecording(dir.filePath(QStringLiteral("missing.wav")).toStdString()), std::runtime_error);
}

}  // namespace
}  // namespace tocko::synth
