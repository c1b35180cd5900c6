#include "tools/synth/stroke_renderer.h"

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

double peakOf(const std::vector<double>& samples) {
    double peak = 0.0;
    for (const double sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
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

// First-order filters: gentle edges that colour noise without turning it into a tone.
class OnePole {
public:
    OnePole(double cutoffHz) : coefficient_(1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / kSampleRate)) {}
    double lowPass(double input) { return state_ += coefficient_ * (input - state_); }
    double highPass(double input) { return input - lowPass(input); }

private:
    double coefficient_;
    double state_ = 0.0;
};

void addContactNoise(const Impact& impact, int start, RandomStream& random, std::vector<double>& out) {
    const ContactNoise& noise = impact.noise;
    if (noise.level <= 0.0) return;
    OnePole lowCut(noise.lowCutHz);
    OnePole highCut1(noise.highCutHz);
    OnePole highCut2(noise.highCutHz);
    const double fall = std::exp(-1.0 / (noise.decaySeconds * kSampleRate));
    // Seven time constants take the burst below -60 dB.
    const int end = std::min(static_cast<int>(out.size()),
                             start + static_cast<int>(noise.decaySeconds * 7.0 * kSampleRate));
    double envelope = impact.strength * noise.level;
    for (int i = start; i < end; ++i) {
        out[i] += envelope * highCut2.lowPass(highCut1.lowPass(lowCut.highPass(random.between(-1.0, 1.0))));
        envelope *= fall;
    }
}

// The room answers what it hears: its diffuse tail carries the energy the stroke has sent into it,
// falling by 60 dB over the room's decay time, so it builds up behind each hit and dies away after
// the last; its peak is `room.level` of the stroke's own.
void addRoom(const Room& room, RandomStream& random, std::vector<double>& out) {
    if (room.level <= 0.0) return;
    std::vector<double> tail(out.size());
    OnePole highCut1(room.highCutHz);
    OnePole highCut2(room.highCutHz);
    OnePole lowCut(80.0);
    const double fall = std::exp(-2.0 * std::log(1000.0) / (room.decaySeconds * kSampleRate));
    double energy = 0.0;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        energy = fall * energy + (1.0 - fall) * out[i] * out[i];
        tail[i] = std::sqrt(energy) * highCut2.lowPass(highCut1.lowPass(lowCut.highPass(random.between(-1.0, 1.0))));
    }
    const double tailPeak = peakOf(tail);
    if (tailPeak <= 0.0) return;
    const double gain = room.level * peakOf(out) / tailPeak;
    for (std::size_t i = 0; i < tail.size(); ++i) out[i] += gain * tail[i];
}

// Low noise from the landing on, dying away exponentially; scaled so its peak is `tail.level` of
// the stroke's. Noise and not modes: a line of its own would stand out of the decay as a hum.
void addDeskTail(const DeskTail& tail, RandomStream& random, std::vector<double>& out) {
    const auto start = static_cast<std::size_t>(std::lround(tail.startSeconds * kSampleRate));
    if (tail.level <= 0.0 || start >= out.size()) return;
    std::vector<double> rumble(out.size() - start, 0.0);
    OnePole highCut1(tail.highCutHz);
    OnePole highCut2(tail.highCutHz);
    OnePole lowCut(50.0);
    const double fall = std::exp(-std::log(1000.0) / (tail.decaySeconds * kSampleRate));
    double envelope = 1.0;
    for (double& sample : rumble) {
        sample = envelope * highCut2.lowPass(highCut1.lowPass(lowCut.highPass(random.between(-1.0, 1.0))));
        envelope *= fall;
    }
    const double peak = peakOf(rumble);
    if (peak <= 0.0) return;
    const double gain = tail.level * peakOf(out) / peak;
    for (std::size_t i = 0; i < rumble.size(); ++i) out[start + i] += gain * rumble[i];
}

}  // namespace

std::vector<double> renderStroke(const StrokeRecipe& recipe, double seconds) {
    std::vector<double> out(static_cast<std::size_t>(seconds * kSampleRate), 0.0);
    // Each noise draws from a stream of its own, so that a slightly longer burst in one place
    // does not reshuffle every noise after it: two strokes that differ a little sound a little
    // different.
    std::uint64_t stream = recipe.seed;
    const auto nextStream = [&stream] { return RandomStream(stream = seedFromText("noise", stream)); };
    for (const Impact& impact : recipe.impacts) {
        const int start = static_cast<int>(std::lround(impact.timeSeconds * kSampleRate));
        if (start >= static_cast<int>(out.size())) continue;
        addModes(impact, start, out);
        RandomStream random = nextStream();
        addContactNoise(impact, start, random, out);
    }
    RandomStream roomNoise = nextStream();
    addRoom(recipe.room, roomNoise, out);
    RandomStream deskNoise = nextStream();
    addDeskTail(recipe.tail, deskNoise, out);
    return out;
}

}  // namespace tocko::synth
