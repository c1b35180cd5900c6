#pragma once
// The inner loop of the mixer, kept apart so that it can be compiled for wider vector units.

namespace tocko::audio {

// Adds `frames` frames of one voice to the accumulators. Frame i reads the source at
// `offset + i * step` frames past `left`/`right` (linear interpolation; offset in [0, 1)) and is
// scaled by the channel gains. The source must hold one readable frame past the last position.
void mixVoice(const float* left, const float* right, float offset, float step, float leftGain,
              float rightGain, float* outLeft, float* outRight, int frames);

// The same for a voice fading out: frame i is further scaled by `fade - i * fadeStep`. Fades are
// short and rare, so this one stays a plain loop.
void mixVoiceFading(const float* left, const float* right, float offset, float step, float leftGain,
                    float rightGain, float fade, float fadeStep, float* outLeft, float* outRight, int frames);

}  // namespace tocko::audio
