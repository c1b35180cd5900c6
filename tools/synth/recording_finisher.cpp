#include "tools/synth/recording_finisher.h"

#include "tools/synth/stroke_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace tocko::synth {
namespace {

// The case modes leave a slow offset behind them; a first-order high-pass at about 15 Hz takes it
// out without touching anything audible.
void blockDc(std::vector<double>& samples) {
    const double pole = 1.0 - 2.0 * std::numbers::pi * 15.0 / kSampleRate;
    double previousInput = 0.0;
    double previousOutput = 0.0;
    for (double& sample : samples) {
        const double output = sample - previousInput + pole * previousOutput;
        previousInput = sample;
        previousOutput = output;
        sample = output;
    }
}

double peakOf(const std::vector<double>& samples) {
    double peak = 0.0;
    for (const double sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

// Where the sound has fallen the recipe's depth below its peak, plus the fade, within its bounds.
std::size_t audibleLength(const std::vector<double>& samples, const StrokeRecipe& recipe) {
    const double threshold = peakOf(samples) * std::pow(10.0, -recipe.cutBelowPeakDb / 20.0);
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > threshold) last = i;
    }
    const auto fade = static_cast<std::size_t>(kFadeSeconds * kSampleRate);
    const auto shortest = static_cast<std::size_t>(recipe.minSeconds * kSampleRate);
    const auto longest = static_cast<std::size_t>(recipe.maxSeconds * kSampleRate);
    return std::clamp(last + fade, shortest, std::min(longest, samples.size()));
}

void fadeOut(std::vector<double>& samples) {
    const auto fade = std::min(samples.size(), static_cast<std::size_t>(kFadeSeconds * kSampleRate));
    const std::size_t first = samples.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        const double progress = static_cast<double>(i + 1) / static_cast<double>(fade);
        samples[first + i] *= 0.5 * (1.0 + std::cos(std::numbers::pi * progress));
    }
}

// Whatever offset is left goes out as a Hann-shaped bump over the whole recording: far below
// hearing, and zero at both ends, so the silent start and the faded end stay silent.
void removeMean(std::vector<double>& samples) {
    const double n = static_cast<double>(samples.size());
    const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / n;
    const double bumpArea = n / 2.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double bump = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n));
        samples[i] -= mean * n / bumpArea * bump;
    }
}

}  // namespace

std::vector<std::int16_t> finishRecording(std::vector<double> samples, const StrokeRecipe& recipe) {
    blockDc(samples);
    samples.resize(audibleLength(samples, recipe));
    fadeOut(samples);
    removeMean(samples);
    const double peak = peakOf(samples);
    const double gain = peak > 0.0 ? std::pow(10.0, recipe.peakDbfs / 20.0) / peak : 0.0;
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [gain](double sample) {
        return static_cast<std::int16_t>(std::lround(std::clamp(sample * gain, -1.0, 1.0) * 32767.0));
    });
    return pcm;
}

}  // namespace tocko::synth
