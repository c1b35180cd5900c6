#include "app/recording/noise_floor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tocko::recording {

namespace {

// Above this the quietest strokes of a soft switch drown.
constexpr double kTooLoudDbfs = -40.0;
constexpr double kBlockMs = 10.0;
constexpr double kQuietShare = 0.2;

// One second-order high-pass section (cookbook form), run over the whole signal in place.
void highPassSection(std::vector<double>& signal, int sampleRate, double q) {
    const double w0 = 2.0 * std::numbers::pi * kStrokeBandLowHz / sampleRate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double cosine = std::cos(w0);
    const double a0 = 1.0 + alpha;
    const double b0 = (1.0 + cosine) / 2.0 / a0, b1 = -(1.0 + cosine) / a0, b2 = b0;
    const double a1 = -2.0 * cosine / a0, a2 = (1.0 - alpha) / a0;
    double z1 = 0.0, z2 = 0.0;
    for (double& x : signal) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        x = y;
    }
}

}  // namespace

double NoiseFloor::dbfs() const { return 20.0 * std::log10(std::max(rms, 1e-9)); }

bool NoiseFloor::tooLoud() const { return dbfs() > kTooLoudDbfs; }

std::vector<double> highPassed(std::span<const float> mono, int sampleRate) {
    std::vector<double> signal(mono.begin(), mono.end());
    // The two sections of a fourth-order Butterworth response.
    highPassSection(signal, sampleRate, 0.5412);
    highPassSection(signal, sampleRate, 1.3066);
    return signal;
}

NoiseFloor measureNoiseFloor(std::span<const float> mono, int sampleRate) {
    const std::vector<double> signal = highPassed(mono, sampleRate);
    const std::size_t block = std::max<std::size_t>(1, std::size_t(kBlockMs * sampleRate / 1000.0));
    std::vector<double> levels;
    for (std::size_t start = 0; start + block <= signal.size(); start += block) {
        double energy = 0.0;
        for (std::size_t i = start; i < start + block; ++i) energy += signal[i] * signal[i];
        levels.push_back(energy / double(block));
    }
    if (levels.empty()) return {};
    const auto quiet = levels.begin() + std::ptrdiff_t(double(levels.size() - 1) * kQuietShare);
    std::nth_element(levels.begin(), quiet, levels.end());
    return {std::sqrt(*quiet)};
}

}  // namespace tocko::recording
