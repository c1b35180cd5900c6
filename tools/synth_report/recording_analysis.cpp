#include "tools/synth_report/recording_analysis.h"

#include "tools/synth_report/power_spectrum.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

double centroidOf(std::span<const double> samples, int sampleRate) {
    const PowerSpectrum spectrum = powerSpectrum(samples, sampleRate);
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t k = 1; k < spectrum.power.size(); ++k) {
        const double magnitude = std::sqrt(spectrum.power[k]);
        weighted += magnitude * static_cast<double>(k) * spectrum.binHz;
        total += magnitude;
    }
    return total > 0.0 ? weighted / total : 0.0;
}

double highShareOf(std::span<const double> samples, int sampleRate) {
    // Fine bins so the 2 kHz boundary is sharp even for a 5 ms block.
    const PowerSpectrum spectrum = powerSpectrum(samples, sampleRate, 4096);
    double high = 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k < spectrum.power.size(); ++k) {
        total += spectrum.power[k];
        if (static_cast<double>(k) * spectrum.binHz > 2000.0) high += spectrum.power[k];
    }
    return total > 0.0 ? high / total : 0.0;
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
    const auto fiveMs = std::min(samples.size(), static_cast<std::size_t>(sampleRate / 200));
    measures.highShareFirst5Ms = highShareOf(all.first(fiveMs), sampleRate);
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
