#pragma once
// How far apart two packs sound: their recordings compared file by file on the measures the ear
// tells apart, each counted in steps of about one just-noticeable difference, so that a distance
// below 1 means two packs a listener would take for one.

#include "tools/synth_report/recording_analysis.h"

#include <vector>

namespace tocko::synth {

// `first` and `second` hold the same recordings of two packs in the same order. Throws
// std::invalid_argument when they are empty or of different lengths.
double packDistance(const std::vector<RecordingMeasures>& first, const std::vector<RecordingMeasures>& second);

// How far apart the keys of one pack sound: every two of its places (each the same recordings,
// e.g. press and release) compared as two packs are.
struct KeySpread {
    double smallest = 0.0;
    double median = 0.0;
    double largest = 0.0;
};
// Throws std::invalid_argument for fewer than two places or places packDistance refuses.
KeySpread keySpread(const std::vector<std::vector<RecordingMeasures>>& places);

}  // namespace tocko::synth
