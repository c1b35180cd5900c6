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
    double highShareLow, highShareHigh;
};

TEST(RecordingAnalysisTest, CentroidAndEarlyHighShareFollowTheSpectrum) {
    std::vector<double> mixed = softSine(300.0, 0.1, 0.5);
    const std::vector<double> high = softSine(6000.0, 0.1, 0.5);
    for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] += high[i];
    const std::vector<SignalCase> cases = {
        {"300 Hz", softSine(300.0, 0.1, 0.5), 280.0, 330.0, 0.0, 0.03},
        {"6 kHz", softSine(6000.0, 0.1, 0.5), 5800.0, 6300.0, 0.97, 1.0},
        {"equal parts 300 Hz and 6 kHz", mixed, 2800.0, 3400.0, 0.4, 0.6},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordingMeasures m = measureSamples(c.samples, kRate);
        EXPECT_GE(m.centroidHz, c.centroidLow);
        EXPECT_LE(m.centroidHz, c.centroidHigh);
        EXPECT_GE(m.highShareFirst5Ms, c.highShareLow);
        EXPECT_LE(m.highShareFirst5Ms, c.highShareHigh);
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
