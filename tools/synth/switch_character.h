#pragma once
// How a pack's switch and board sound: one row per built-in pack, its character line read as a
// design brief and turned into the physical figures the strokes are built from.

#include "app/catalog/sound_pack.h"

#include <cstdint>

namespace tocko::synth {

// The switch's own event during a press, besides touch and bottom-out.
enum class Mechanism {
    linear,          // none
    tactile,         // the leg riding over the leaf: a soft bump
    clickJacket,     // a jacket or leaf snapping: a sharp click, again on the way up
    clickBar,        // a separate click bar: a louder, lower click
    bucklingSpring,  // the coil spring buckling against the barrel: a click and a metallic ping
    rubberDome,      // the dome collapsing under a conical spring: soft and dull
};

struct SwitchCharacter {
    Mechanism mechanism = Mechanism::linear;
    double contactMs = 0.15;     // bottom-out contact time: 0.08 hard plastic .. 0.5 cushioned
    double bodyHz = 200.0;       // lowest case and plate mode
    double bodyDecayMs = 70.0;   // its time to fall 60 dB; higher modes die faster
    double tiltDbPerOctave = 0.0;  // how much the body's higher modes gain (+) or lose (-) per octave
    double capHz = 2500.0;       // the keycap's hollow-shell mode
    double eventLevel = 0.0;     // the switch's own event against the bottom-out
    double pingLevel = 0.05;     // the spring and plate's metallic ring
    double topOut = 0.7;         // how hard the stem returns at release, against the press
    double travelMs = 3.8;       // touch to bottom-out at a brisk typing speed
    double peakDbfs = -2.5;      // the press's peak; releases sit lower
    double pingHz = 2700.0;      // a buckling spring's ringing mode
    std::uint64_t seed = 0;

    // Throws std::invalid_argument for a pack that is not built in.
    static SwitchCharacter fromPack(const SoundPack& pack);
};

}  // namespace tocko::synth
