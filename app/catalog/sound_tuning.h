#pragma once
// How the keys sound: volume, tone, spatial panning, volume variation and pitch variation. The live
// settings, a profile and each sound played all carry this one value; the defaults are those of a
// first run.

#include "app/catalog/sound_pack.h"

namespace tocko {

struct SoundTuning {
    double volume = 0.55;
    double toneX = kDefaultToneX;
    double toneY = kDefaultToneY;
    bool spatial = true;
    bool variation = true;  // the volume of each press varies a little
    double pitchVariation = 0.28;
    bool pitchVariationEnabled = true;

    // The spread the pitch of a press is drawn from: none while pitch variation is off.
    double pitchSpread() const { return pitchVariationEnabled ? pitchVariation : 0.0; }

    bool operator==(const SoundTuning&) const = default;
};

}  // namespace tocko
