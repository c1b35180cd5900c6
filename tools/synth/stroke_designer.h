#pragma once
// Designs the strokes of a pack: which impacts a press or a release of a key is made of, and the
// modes of keycap, plate, case and switch they set ringing; and the shared mouse clicks.

#include "tools/synth/stroke_recipe.h"
#include "tools/synth/switch_character.h"

#include <QString>

namespace tocko::synth {

// `category` is one of the key categories ("alpha", "space", "enter", "backspace"); `state` is
// "down" (press: the bottom-out) or "up" (release: the top-out).
StrokeRecipe designKeyStroke(const SwitchCharacter& character, const QString& category, const QString& state);

// The shared mouse sounds: a micro-switch snap on "down", a softer snap back on "up".
StrokeRecipe designMouseStroke(const QString& state);

}  // namespace tocko::synth
