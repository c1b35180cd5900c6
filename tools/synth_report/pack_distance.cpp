#include "tools/synth_report/pack_distance.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tocko::synth {
namespace {

double octaves(double a, double b) { return a > 0.0 && b > 0.0 ? std::log2(a / b) : 0.0; }

// The squared distance of one pair of recordings, each difference over its noticeable step.
double fileDistanceSquared(const RecordingMeasures& a, const RecordingMeasures& b) {
    const double steps[] = {
        octaves(a.impactCentroidHz, b.impactCentroidHz) / 0.15,
        octaves(a.centroidHz, b.centroidHz) / 0.15,
        (a.impactAbove6kHzDb - b.impactAbove6kHzDb) / 3.0,
        (a.decayTonalityDb - b.decayTonalityDb) / 6.0,
        octaves(a.durationMs, b.durationMs) / 0.2,
        (a.peakDbfs - b.peakDbfs) / 1.5,
    };
    double sum = 0.0;
    for (const double step : steps) sum += step * step;
    return sum;
}

}  // namespace

double packDistance(const std::vector<RecordingMeasures>& first, const std::vector<RecordingMeasures>& second) {
    if (first.empty() || first.size() != second.size()) {
        throw std::invalid_argument("packs are compared on the same recordings, at least one");
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < first.size(); ++i) sum += fileDistanceSquared(first[i], second[i]);
    return std::sqrt(sum / static_cast<double>(first.size()));
}

KeySpread keySpread(const std::vector<std::vector<RecordingMeasures>>& places) {
    if (places.size() < 2) throw std::invalid_argument("a spread needs at least two places");
    std::vector<double> distances;
    for (std::size_t a = 0; a < places.size(); ++a) {
        for (std::size_t b = a + 1; b < places.size(); ++b) distances.push_back(packDistance(places[a], places[b]));
    }
    std::sort(distances.begin(), distances.end());
    return {distances.front(), distances[distances.size() / 2], distances.back()};
}

}  // namespace tocko::synth
