#pragma once
// Designs the strokes of a pack: which impacts a press or a release of a key is made of, and the
// modes of keycap, plate, case and switch they set ringing; and the shared mouse clicks.

#include "app/catalog/board_places.h"
#include "tools/synth/stroke_recipe.h"
#include "tools/synth/switch_character.h"

#include <QString>

namespace tocko::synth {

// Where a category's key sits: a letter in the middle of the home row, the space bar, Enter and
// Backspace with their stabilisers; any other category is a letter.
const BoardPlace& categoryPlace(const QString& category);

// The stroke of the key at `place`; `state` is "down" (press: the bottom-out) or "up" (release:
// the top-out). The place decides the key's size, how it couples into the plate's modes, how
// stiff its landing is and how much it rings the case.
StrokeRecipe designKeyStroke(const SwitchCharacter& character, const BoardPlace& place, const QString& state);

// The shared mouse sounds: a micro-switch snap on "down", a softer snap back on "up".
StrokeRecipe designMouseStroke(const QString& state);

}  // namespace tocko::synth
