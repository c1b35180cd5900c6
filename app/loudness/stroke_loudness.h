#pragma once
// How loud a pack sounds while someone types on it: its strokes laid one after another at a
// steady typing pace and measured as broadcast loudness is (K-weighted, gated, EBU R128), so a
// pack of short clicks and one of long thuds compare as the ear compares them. Packs are brought
// to one loudness by a gain that the engine applies to every stroke of the pack.

#include "audio/audio_engine.h"

#include <vector>

namespace tocko::loudness {

// Where every pack is brought: about where the built-in packs sit at full volume.
inline constexpr double kTargetLufs = -29.0;
// A stroke every 125 ms: a press and a release for four keys a second.
inline constexpr double kStrokeSpacingMs = 125.0;
// Gains stay within this many decibels of 1: a pack of near silence is not blown up into noise.
inline constexpr double kMaxGainDb = 18.0;

// The integrated loudness in LUFS of the strokes typed in turn (repeated to fill a few seconds);
// minus infinity when there is nothing above the gate.
double typedLoudness(const std::vector<audio::SoundData>& strokes);

// The factor that brings `lufs` to the target; 1 for silence.
double normalisingGain(double lufs);

// The level change of a gain, in decibels (loudness units).
double gainDb(double gain);

}  // namespace tocko::loudness
