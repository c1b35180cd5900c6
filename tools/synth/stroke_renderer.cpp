#include "tools/synth/stroke_renderer.h"

#include "tools/synth/band_pass.h"
#include "tools/synth/random_stream.h"
#include "tools/synth/resonator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tocko::synth {
namespace {

// The force of one contact: a half-sine of unit area, so a mode far below the pulse's bandwidth
// rings at its own gain whatever the contact time.
std::vector<double> forcePulse(double contactSeconds) {
    const int length = std::max(1, static_cast<int>(std::lround(contactSeconds * kSampleRate)));
    std::vector<double> pulse(length);
    double area = 0.0;
    for (int i = 0; i < length; ++i) {
        pulse[i] = std::sin(std::numbers::pi * (i + 0.5) / length);
        area += pulse[i];
    }
    for (double& value : pulse) value /= area;
    return pulse;
}

void addModes(const Impact& impact, int start, std::vector<double>& out) {
    const std::vector<double> pulse = forcePulse(impact.contactSeconds);
    for (const Mode& mode : impact.modes) {
        if (mode.frequencyHz >= kSampleRate * 0.45) continue;
        Resonator resonator(kSampleRate, mode.frequencyHz, mode.decaySeconds);
        const double gain = impact.strength * mode.gain;
        // Ring until the mode is 90 dB down; later samples add nothing audible.
        const int ringLength = static_cast<int>(mode.decaySeconds * 1.5 * kSampleRate) + static_cast<int>(pulse.size());
        const int end = std::min(static_cast<int>(out.size()), start + ringLength);
        for (int i = start; i < end; ++i) {
            const int p = i - start;
            const double force = p < static_cast<int>(pulse.size()) ? pulse[p] : 0.0;
            out[i] += gain * resonator.process(force);
        }
    }
}

void addContactNoise(const Impact& impact, int start, RandomStream& random, std::vector<double>& out) {
    const ContactNoise& noise = impact.noise;
    if (noise.level <= 0.0) return;
    // Two stages: a single band-pass leaves skirts that spray every scrape up to 20 kHz.
    BandPass lower(kSampleRate, noise.centreHz, noise.q);
    BandPass upper(kSampleRate, noise.centreHz, noise.q);
    const double fall = std::exp(-1.0 / (noise.decaySeconds * kSampleRate));
    // Seven time constants take the burst below -60 dB.
    const int end = std::min(static_cast<int>(out.size()),
                             start + static_cast<int>(noise.decaySeconds * 7.0 * kSampleRate));
    double envelope = impact.strength * noise.level;
    for (int i = start; i < end; ++i) {
        out[i] += envelope * upper.process(lower.process(random.between(-1.0, 1.0)));
        envelope *= fall;
    }
}

}  // namespace

std::vector<double> renderStroke(const StrokeRecipe& recipe, double seconds) {
    std::vector<double> out(static_cast<std::size_t>(seconds * kSampleRate), 0.0);
    RandomStream random(recipe.seed);
    for (const Impact& impact : recipe.impacts) {
        const int start = static_cast<int>(std::lround(impact.timeSeconds * kSampleRate));
        if (start >= static_cast<int>(out.size())) continue;
        addModes(impact, start, out);
        addContactNoise(impact, start, random, out);
    }
    return out;
}

}  // namespace tocko::synth
