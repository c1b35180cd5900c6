#pragma once
// One delivered recording from start to end: its recipe from the catalog entry, rendered and
// finished as 16-bit samples at kSampleRate.

#include "tools/synth/recording_list.h"

#include <cstdint>
#include <vector>

namespace tocko::synth {

std::vector<std::int16_t> synthesiseRecording(const RecordingAsset& asset);

}  // namespace tocko::synth
