#pragma once
// Turns a rendered stroke into the delivered recording: no DC, cut where the sound has died away,
// a fade over the last 2 ms so the end never clicks, levelled to the recipe's peak, 16-bit.

#include "tools/synth/stroke_recipe.h"

#include <cstdint>
#include <vector>

namespace tocko::synth {

inline constexpr double kFadeSeconds = 0.002;

std::vector<std::int16_t> finishRecording(std::vector<double> samples, const StrokeRecipe& recipe);

}  // namespace tocko::synth
