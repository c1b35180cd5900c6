#pragma once
// How a pack's switch and board sound, read from its catalog entry: the mechanism from the second
// word of the character line, the timbre from the first, the colour as a hint of warm, dark or
// bright, and a small per-pack detune from the id so that no two packs share a parameter set.

#include "app/catalog/sound_pack.h"

#include <cstdint>

namespace tocko::synth {

enum class Mechanism { linear, tactile, clicky, bucklingSpring, capacitive };

struct SwitchCharacter {
    Mechanism mechanism = Mechanism::linear;
    double brightness = 0.0;  // -1 dark .. +1 bright
    double depth = 0.5;  // 0 thin .. 1 deep, heavy case
    double softness = 0.3;  // 0 hard contact .. 1 damped
    double ring = 0.3;  // 0 dead .. 1 ringing plate
    double topOut = 0.5;  // how hard the stem returns at release
    double loudness = 0.5;  // 0 quiet .. 1 loud
    double caseDamping = 0.0;  // 0 bare case .. 1 gasket mount and foam
    double detune = 1.0;  // scales every mode frequency of the board
    double decayStretch = 1.0;
    std::uint64_t seed = 0;

    static SwitchCharacter fromPack(const SoundPack& pack);
};

}  // namespace tocko::synth
