#pragma once
// Renders a stroke recipe into raw samples: each impact is a half-sine force pulse driving its
// modes, plus its burst of contact noise; then the room's tail and the desk's behind them.

#include "tools/synth/stroke_recipe.h"

#include <vector>

namespace tocko::synth {

inline constexpr double kSampleRate = 44100.0;

// `seconds` of mono audio at kSampleRate, unlevelled and uncut.
std::vector<double> renderStroke(const StrokeRecipe& recipe, double seconds);

}  // namespace tocko::synth
