#pragma once
// Sample-rate conversion of a whole sound, done once at load: band-limited interpolation with a
// Blackman-windowed sinc, so downsampling does not fold high frequencies back into the audible range.

#include <vector>

namespace tocko::audio {

// Interleaved stereo at `fromRate` to interleaved stereo at `toRate`; the length scales by the ratio.
std::vector<float> resampleStereo(const std::vector<float>& stereo, int fromRate, int toRate);

}  // namespace tocko::audio
