#include "tools/synth/recording_synthesiser.h"

#include "tools/synth/recording_finisher.h"
#include "tools/synth/stroke_designer.h"
#include "tools/synth/stroke_renderer.h"
#include "tools/synth/switch_character.h"

namespace tocko::synth {
namespace {

// Longer than any recording may be, so the cut always falls where the sound has died away.
constexpr double kRenderSeconds = 0.3;

StrokeRecipe recipeFor(const RecordingAsset& asset) {
    if (!asset.pack) return designMouseStroke(asset.state);
    const BoardPlace& place = asset.place ? *asset.place : categoryPlace(asset.category);
    return designKeyStroke(SwitchCharacter::fromPack(*asset.pack), place, asset.state);
}

}  // namespace

std::vector<std::int16_t> synthesiseRecording(const RecordingAsset& asset) {
    const StrokeRecipe recipe = recipeFor(asset);
    return finishRecording(renderStroke(recipe, kRenderSeconds), recipe);
}

}  // namespace tocko::synth
