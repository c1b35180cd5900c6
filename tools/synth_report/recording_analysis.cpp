#include "tools/synth_report/recording_analysis.h"

#include "tools/synth_report/power_spectrum.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <numeric>
#include <stdexcept>

namespace tocko::synth {
namespace {

double toDbfs(double level) { return level > 0.0 ? 20.0 * std::log10(level) : -200.0; }

double peakOf(std::span<const double> samples) {
    double peak = 0.0;
    for (const double sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

// Magnitude-weighted, DC left out.
double centroidOf(const PowerSpectrum& spectrum) {
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t k = 1; k < spectrum.power.size(); ++k) {
        const double magnitude = std::sqrt(spectrum.power[k]);
        weighted += magnitude * static_cast<double>(k) * spectrum.binHz;
        total += magnitude;
    }
    return total > 0.0 ? weighted / total : 0.0;
}

double centroidOf(std::span<const double> samples, int sampleRate) {
    return centroidOf(powerSpectrum(samples, sampleRate));
}

// Share of the block's energy above `edgeHz`.
double shareAbove(std::span<const double> samples, int sampleRate, double edgeHz) {
    // Fine bins so the edge is sharp even for a 10 ms block.
    const PowerSpectrum spectrum = powerSpectrum(samples, sampleRate, 4096);
    double high = 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k < spectrum.power.size(); ++k) {
        total += spectrum.power[k];
        if (static_cast<double>(k) * spectrum.binHz > edgeHz) high += spectrum.power[k];
    }
    return total > 0.0 ? high / total : 0.0;
}

double shareDb(double share) { return share > 0.0 ? 10.0 * std::log10(share) : -200.0; }

// The last sample within `depthDb` of the peak.
std::size_t lastAbove(std::span<const double> samples, double depthDb) {
    const double threshold = peakOf(samples) * std::pow(10.0, -depthDb / 20.0);
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) >= threshold) last = i;
    }
    return last;
}

std::size_t onsetOf(std::span<const double> samples) {
    const double threshold = peakOf(samples) * std::pow(10.0, -50.0 / 20.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) >= threshold) return i;
    }
    return 0;
}

// Samples `fromMs` .. `toMs` after the onset, clipped to the recording.
std::span<const double> window(std::span<const double> samples, std::size_t onset, int sampleRate, double fromMs,
                               double toMs) {
    const auto at = [&](double ms) {
        return std::min(samples.size(), onset + static_cast<std::size_t>(ms * sampleRate / 1000.0));
    };
    return samples.subspan(at(fromMs), at(toMs) - at(fromMs));
}

struct DecayMeasures {
    double tonalityDb = 0.0;
    double lineHz = 0.0;
    double centroidHz = 0.0;
};

// The decay window is cut out of a running sound: a Hann taper keeps its abrupt edges from
// spreading every line over the whole spectrum.
DecayMeasures decayMeasuresOf(std::span<const double> decay, int sampleRate) {
    if (decay.size() < static_cast<std::size_t>(sampleRate / 100)) return {};
    std::vector<double> tapered(decay.begin(), decay.end());
    const double n = static_cast<double>(tapered.size());
    for (std::size_t i = 0; i < tapered.size(); ++i) {
        tapered[i] *= 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (static_cast<double>(i) + 0.5) / n);
    }
    const PowerSpectrum spectrum = powerSpectrum(tapered, sampleRate, 4096);
    std::vector<double> lines;
    double strongest = 0.0;
    double strongestHz = 0.0;
    for (std::size_t k = 0; k < spectrum.power.size(); ++k) {
        const double hz = static_cast<double>(k) * spectrum.binHz;
        if (hz < 50.0 || hz > 20000.0) continue;
        lines.push_back(std::max(spectrum.power[k], 1e-30));
        if (lines.back() > strongest) {
            strongest = lines.back();
            strongestHz = hz;
        }
    }
    const auto middle = lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2);
    std::nth_element(lines.begin(), middle, lines.end());
    return {10.0 * std::log10(strongest / *middle), strongestHz, centroidOf(spectrum)};
}

// Counts the separate hits in a block: a hit is a quarter millisecond whose high-passed energy
// jumps 6 dB above the loudest of the millisecond before it, within 35 dB of the block's loudest
// quarter and at least 0.75 ms after the previous hit, so that one hit's own ripple is not counted.
int transientsIn(std::span<const double> block, int sampleRate) {
    const auto frameLength = static_cast<std::size_t>(std::max(1, sampleRate / 4000));
    std::vector<double> energy(block.size() / frameLength, 0.0);
    for (std::size_t i = 1; i < energy.size() * frameLength; ++i) {
        const double difference = block[i] - block[i - 1];
        energy[i / frameLength] += difference * difference;
    }
    const double loudest = energy.empty() ? 0.0 : *std::max_element(energy.begin(), energy.end());
    constexpr std::size_t kLookBack = 4;
    constexpr std::size_t kMinimumGap = 3;
    int hits = 0;
    std::size_t lastHit = 0;
    for (std::size_t i = 0; i < energy.size(); ++i) {
        double before = 0.0;
        for (std::size_t j = i >= kLookBack ? i - kLookBack : 0; j < i; ++j) before = std::max(before, energy[j]);
        const bool jump = energy[i] > 4.0 * before && energy[i] >= loudest * std::pow(10.0, -3.5);
        if (jump && (hits == 0 || i - lastHit >= kMinimumGap)) {
            ++hits;
            lastHit = i;
        }
    }
    return hits;
}

}  // namespace

RecordingMeasures measureSamples(const std::vector<double>& samples, int sampleRate) {
    RecordingMeasures measures;
    measures.sampleRate = sampleRate;
    measures.channels = 1;
    if (samples.empty() || sampleRate <= 0) return measures;
    const std::span<const double> all(samples);
    const double n = static_cast<double>(samples.size());
    measures.durationMs = 1000.0 * n / sampleRate;
    measures.peakDbfs = toDbfs(peakOf(all));
    measures.rms = std::sqrt(std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0) / n);
    measures.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / n;
    measures.centroidHz = centroidOf(all, sampleRate);
    const std::size_t onset = onsetOf(all);
    measures.onsetMs = 1000.0 * static_cast<double>(onset) / sampleRate;
    const std::span<const double> impact = window(all, onset, sampleRate, 0.0, 10.0);
    measures.impactCentroidHz = centroidOf(impact, sampleRate);
    measures.impactAbove2kHzDb = shareDb(shareAbove(impact, sampleRate, 2000.0));
    measures.impactAbove6kHzDb = shareDb(shareAbove(impact, sampleRate, 6000.0));
    const DecayMeasures decay = decayMeasuresOf(window(all, onset, sampleRate, 20.0, 80.0), sampleRate);
    measures.decayTonalityDb = decay.tonalityDb;
    measures.decayLineHz = decay.lineHz;
    measures.decayCentroidHz = decay.centroidHz;
    // Half a millisecond before the onset, so the first hit has silence to rise from.
    const std::size_t lead = std::min(onset, static_cast<std::size_t>(sampleRate / 2000));
    measures.transientsFirst15Ms = transientsIn(window(all, onset - lead, sampleRate, 0.0, 15.5), sampleRate);
    measures.tailMs = 1000.0 * static_cast<double>(lastAbove(all, 65.0) - onset) / sampleRate;
    const std::span<const double> late = window(all, onset, sampleRate, 50.0, measures.durationMs);
    if (!late.empty()) measures.lateLevelDb = toDbfs(peakOf(late)) - measures.peakDbfs;
    measures.lastSample = samples.back();
    const auto twoMs = std::min(samples.size(), static_cast<std::size_t>(sampleRate / 500));
    measures.tailPeakDbfs = toDbfs(peakOf(all.last(twoMs)));
    return measures;
}

RecordingMeasures measureRecording(const std::filesystem::path& path) {
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, decltype(&sf_close)> file(sf_open(path.c_str(), SFM_READ, &info), &sf_close);
    if (!file) throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
    if (info.channels <= 0 || info.frames <= 0) throw std::runtime_error(path.string() + ": no audio in the file");
    std::vector<double> interleaved(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_double(file.get(), interleaved.data(), info.frames);
    if (read != info.frames) throw std::runtime_error(path.string() + ": the file ends early");
    std::vector<double> mono(static_cast<std::size_t>(info.frames));
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        const auto first = interleaved.begin() + static_cast<std::ptrdiff_t>(frame * info.channels);
        mono[frame] = std::accumulate(first, first + info.channels, 0.0) / info.channels;
    }
    RecordingMeasures measures = measureSamples(mono, info.samplerate);
    measures.channels = info.channels;
    measures.pcm16 = info.format == (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    return measures;
}

}  // namespace tocko::synth
