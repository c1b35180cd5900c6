#include "app/recording/stroke_cutter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tocko::recording {

namespace {

constexpr double kShortMs = 0.5;      // the look-ahead that an onset must fill with energy
constexpr double kBaselineMs = 10.0;  // what was sounding just before it
constexpr double kEnvelopeSamples = 5;
constexpr double kDecayBlockMs = 5.0;
constexpr double kMinStrokeMs = 10.0;
// Energy ratios: an onset's look-ahead against the noise and against the baseline; the cut ends
// where a block is back within 6 dB of the noise.
constexpr double kOverNoise = 6.0;
constexpr double kOverBaseline = 8.0;
constexpr double kEndOverNoise = 4.0;
// A usable stroke peaks at least 26 dB above the noise.
constexpr double kUsablePeakOverNoise = 20.0;
// Three samples in a row this close to full scale: the converter ran out of range.
constexpr float kFullScale = 0.99f;
constexpr int kClippedRun = 3;

class Detector {
public:
    Detector(std::span<const float> mono, const NoiseFloor& noise, const CutSettings& settings)
        : mono_(mono), settings_(settings), hp_(highPassed(mono, settings.sampleRate)),
          noiseEnergy_(std::max(noise.rms * noise.rms, 1e-12)) {
        energySums_.resize(hp_.size() + 1);
        for (std::size_t i = 0; i < hp_.size(); ++i) energySums_[i + 1] = energySums_[i] + hp_[i] * hp_[i];
    }

    std::int64_t size() const { return std::int64_t(hp_.size()); }
    std::int64_t samples(double ms) const { return std::int64_t(std::llround(ms * settings_.sampleRate / 1000.0)); }

    // The first onset in [from, to), or none.
    std::optional<std::int64_t> onset(std::int64_t from, std::int64_t to) const {
        from = std::clamp<std::int64_t>(from, 0, size());
        to = std::clamp<std::int64_t>(to, 0, size());
        const std::int64_t shortSpan = std::max<std::int64_t>(1, samples(kShortMs));
        const std::int64_t baselineSpan = samples(kBaselineMs);
        for (std::int64_t i = from; i < to; ++i) {
            const double ahead = meanEnergy(i, std::min(size(), i + shortSpan));
            if (ahead <= kOverNoise * noiseEnergy_) continue;
            const double before = i > 0 ? meanEnergy(std::max<std::int64_t>(0, i - baselineSpan), i) : noiseEnergy_;
            if (ahead <= kOverBaseline * before) continue;
            // The first sample that stands out of both, then back down its rising edge.
            const double level = std::sqrt(std::max(kOverNoise * noiseEnergy_, kOverBaseline * before)) / 2.0;
            std::int64_t j = i;
            while (j < std::min(size() - 1, i + shortSpan) && std::abs(hp_[std::size_t(j)]) < level) ++j;
            while (j > from && envelope(j - 1) < envelope(j)) --j;
            return j;
        }
        return std::nullopt;
    }

    // One past the stroke's last sample: where it is back in the noise, within the bounds.
    std::int64_t strokeEnd(std::int64_t onset, std::int64_t limit) const {
        limit = std::min({limit, size(), onset + samples(settings_.maxStrokeMs)});
        const std::int64_t block = std::max<std::int64_t>(1, samples(kDecayBlockMs));
        for (std::int64_t start = onset + samples(kMinStrokeMs); start + block <= limit; start += block) {
            if (meanEnergy(start, start + block) < kEndOverNoise * noiseEnergy_) return start + block;
        }
        return limit;
    }

    double peakOverNoise(const StrokeCut& cut) const {
        double peak = 0.0;
        for (std::int64_t i = cut.onset; i < cut.end; ++i) peak = std::max(peak, std::abs(hp_[std::size_t(i)]));
        return peak / std::sqrt(noiseEnergy_);
    }

    bool clipped(const StrokeCut& cut) const {
        int run = 0;
        for (std::int64_t i = cut.first; i < cut.end; ++i) {
            run = std::abs(mono_[std::size_t(i)]) >= kFullScale ? run + 1 : 0;
            if (run >= kClippedRun) return true;
        }
        return false;
    }

private:
    double meanEnergy(std::int64_t from, std::int64_t to) const {
        return to > from ? (energySums_[std::size_t(to)] - energySums_[std::size_t(from)]) / double(to - from) : 0.0;
    }
    double envelope(std::int64_t at) const {
        return meanEnergy(std::max<std::int64_t>(0, at - std::int64_t(kEnvelopeSamples) + 1), at + 1);
    }

    std::span<const float> mono_;
    CutSettings settings_;
    std::vector<double> hp_;
    std::vector<double> energySums_;
    double noiseEnergy_;
};

}  // namespace

QString takeProblemText(TakeProblem problem) {
    switch (problem) {
    case TakeProblem::None: return {};
    case TakeProblem::TwoKeys: return QStringLiteral("Two keys were pressed at once.");
    case TakeProblem::NoStroke: return QStringLiteral("No stroke was heard.");
    case TakeProblem::Clipped: return QStringLiteral("The stroke was too loud and clipped.");
    case TakeProblem::TooQuiet: return QStringLiteral("The stroke was too quiet.");
    }
    return {};
}

std::vector<Take> cutTakes(std::span<const float> mono, const std::vector<KeyEvent>& events, const NoiseFloor& noise,
                           const CutSettings& settings) {
    std::vector<KeyEvent> ordered = events;
    std::stable_sort(ordered.begin(), ordered.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.timeMs < b.timeMs; });

    std::vector<Take> takes;
    std::map<QString, std::size_t> held;
    for (const KeyEvent& event : ordered) {
        if (event.down) {
            held[event.key] = takes.size();
            Take take;
            take.key = event.key;
            take.downMs = event.timeMs;
            takes.push_back(std::move(take));
        } else if (const auto open = held.find(event.key); open != held.end()) {
            takes[open->second].upMs = event.timeMs;
            held.erase(open);
        }
    }
    for (std::size_t i = 0; i < takes.size(); ++i) {
        for (std::size_t j = 0; j < takes.size(); ++j) {
            if (j != i && takes[j].key != takes[i].key && std::abs(takes[j].downMs - takes[i].downMs) < settings.togetherMs)
                takes[i].problem = TakeProblem::TwoKeys;
        }
    }

    const Detector detector(mono, noise, settings);
    const std::int64_t before = detector.samples(settings.searchBeforeMs);
    const std::int64_t after = detector.samples(settings.latencyMs + settings.searchAfterMs);
    std::vector<std::int64_t> onsets;  // of every stroke found, to keep each cut out of the next
    for (Take& take : takes) {
        if (take.problem != TakeProblem::None) continue;
        const std::int64_t down = detector.samples(take.downMs);
        const std::optional<std::int64_t> press = detector.onset(down - before, down + after);
        if (!press) {
            take.problem = TakeProblem::NoStroke;
            continue;
        }
        take.press = StrokeCut{.onset = *press};
        onsets.push_back(*press);
        if (!take.upMs) continue;
        // The release comes as late after its event as the press did after its own.
        const std::int64_t up = detector.samples(*take.upMs);
        const std::int64_t delay = *press - down;
        const std::int64_t from = std::max({up - before, up + delay - before, *press + 1});
        // Nor can it come after the next event's own sound has begun.
        std::int64_t to = up + after;
        const auto next = std::upper_bound(ordered.begin(), ordered.end(), *take.upMs,
                                           [](double ms, const KeyEvent& event) { return ms < event.timeMs; });
        if (next != ordered.end()) to = std::min(to, detector.samples(next->timeMs) + delay - before);
        if (const std::optional<std::int64_t> release = detector.onset(from, to)) {
            take.release = StrokeCut{.onset = *release};
            onsets.push_back(*release);
        }
    }
    std::sort(onsets.begin(), onsets.end());

    const std::int64_t preRoll = std::int64_t(settings.preRollSamples);
    const auto finish = [&](StrokeCut& cut) {
        const auto next = std::upper_bound(onsets.begin(), onsets.end(), cut.onset);
        const std::int64_t limit = next == onsets.end() ? detector.size() : *next - preRoll;
        cut.first = std::max<std::int64_t>(0, cut.onset - preRoll);
        cut.end = detector.strokeEnd(cut.onset, limit);
    };
    for (Take& take : takes) {
        if (!take.press) continue;
        finish(*take.press);
        if (take.release) finish(*take.release);
        if (detector.clipped(*take.press) || (take.release && detector.clipped(*take.release)))
            take.problem = TakeProblem::Clipped;
        else if (detector.peakOverNoise(*take.press) < kUsablePeakOverNoise)
            take.problem = TakeProblem::TooQuiet;
        else if (take.release && detector.peakOverNoise(*take.release) < kUsablePeakOverNoise)
            take.release.reset();  // a release lost in the noise: the key is silent on release
        if (take.problem != TakeProblem::None) {
            take.press.reset();
            take.release.reset();
        }
    }
    return takes;
}

}  // namespace tocko::recording
