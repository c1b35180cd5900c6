#include "recording/recording_fixture.h"

#include "app/catalog/sound_pack.h"
#include "tools/synth/stroke_designer.h"
#include "tools/synth/stroke_renderer.h"
#include "tools/synth/switch_character.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tocko::recording::testing {

namespace {

constexpr double kLead = 0.002;  // seconds of silence before a stroke's onset

std::vector<float> scaledTo(const std::vector<double>& signal, double peak) {
    double top = 0.0;
    for (double x : signal) top = std::max(top, std::abs(x));
    std::vector<float> out(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) out[i] = float(signal[i] * peak / top);
    return out;
}

std::vector<double> modes(std::mt19937_64& random, double seconds, std::vector<std::pair<double, double>> hzAndDecay) {
    std::vector<double> out(std::size_t(seconds * kRate));
    std::uniform_real_distribution<double> phase(0.0, 2.0 * std::numbers::pi);
    for (const auto& [hz, decay] : hzAndDecay) {
        const double start = phase(random);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / kRate;
            // A quarter-millisecond rise, as a knock has.
            const double rise = std::min(1.0, t / 0.00025);
            out[i] += rise * std::exp(-6.9 * t / decay) * std::sin(2.0 * std::numbers::pi * hz * t + start);
        }
    }
    return out;
}

}  // namespace

Stroke makeStroke(StrokeKind kind, double peak, std::uint64_t seed, bool release) {
    std::mt19937_64 random(seed);
    const std::size_t lead = std::size_t(kLead * kRate);
    std::vector<double> body;
    std::size_t onset = lead;
    switch (kind) {
    case StrokeKind::Click: {
        std::normal_distribution<double> white;
        body.resize(std::size_t(0.02 * kRate));
        for (std::size_t i = 0; i < body.size(); ++i) body[i] = white(random) * std::exp(-double(i) / (0.002 * kRate));
        break;
    }
    case StrokeKind::Tap:
        body = modes(random, 0.08, {{420.0, 0.05}, {1300.0, 0.03}, {3100.0, 0.015}});
        break;
    case StrokeKind::Ringing:
        body = modes(random, 0.4, {{380.0, 0.35}, {900.0, 0.3}, {2600.0, 0.05}});
        break;
    case StrokeKind::Switch: {
        const SoundPack& pack = *builtInPacks()[seed % builtInPacks().size()];
        const synth::StrokeRecipe recipe = synth::designKeyStroke(
            synth::SwitchCharacter::fromPack(pack), synth::categoryPlace(sound::kAlpha), release ? sound::kUp : sound::kDown);
        double first = recipe.impacts.front().timeSeconds;
        for (const synth::Impact& impact : recipe.impacts) first = std::min(first, impact.timeSeconds);
        const std::vector<double> rendered = synth::renderStroke(recipe, 0.15);
        body.assign(rendered.begin(), rendered.end());
        onset = lead + std::size_t(std::lround(first * kRate));
        break;
    }
    }
    std::vector<double> signal(lead, 0.0);
    signal.insert(signal.end(), body.begin(), body.end());
    return {scaledTo(signal, peak), std::int64_t(onset)};
}

RecordingBuilder::RecordingBuilder(double seconds, std::uint64_t seed)
    : signal_(std::size_t(seconds * kRate), 0.0), random_(seed) {}

RecordingBuilder& RecordingBuilder::noise(double dbfs) {
    std::normal_distribution<double> white(0.0, std::pow(10.0, dbfs / 20.0));
    for (double& x : signal_) x += white(random_);
    return *this;
}

RecordingBuilder& RecordingBuilder::hum(double dbfs) {
    const double level = std::pow(10.0, dbfs / 20.0) * std::numbers::sqrt2;
    for (std::size_t i = 0; i < signal_.size(); ++i) {
        const double t = double(i) / kRate;
        for (int harmonic = 1; harmonic <= 3; ++harmonic)
            signal_[i] += level / harmonic * std::sin(2.0 * std::numbers::pi * 50.0 * harmonic * t);
    }
    return *this;
}

std::int64_t RecordingBuilder::strike(const QString& key, bool down, double timeMs, double latencyMs,
                                      const Stroke& stroke) {
    event(key, down, timeMs);
    const std::int64_t onset = std::llround((timeMs + latencyMs) * kRate / 1000.0);
    const std::int64_t start = onset - stroke.onset;
    for (std::size_t i = 0; i < stroke.samples.size(); ++i) {
        const std::int64_t at = start + std::int64_t(i);
        if (at >= 0 && at < std::int64_t(signal_.size())) signal_[std::size_t(at)] += stroke.samples[i];
    }
    return onset;
}

void RecordingBuilder::event(const QString& key, bool down, double timeMs) { events_.push_back({key, down, timeMs}); }

std::vector<float> RecordingBuilder::samples() const {
    std::vector<float> out(signal_.size());
    std::transform(signal_.begin(), signal_.end(), out.begin(), [](double x) { return float(std::clamp(x, -1.0, 1.0)); });
    return out;
}

}  // namespace tocko::recording::testing
