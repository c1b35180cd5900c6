#pragma once
// Folds any number of channels into stereo: mono is centred on both sides, surround channels go to
// their side with -3 dB and the centre to both, the LFE is dropped. The weights are scaled so that
// a full-scale signal on every input cannot exceed full scale on either output.

#include <cstdint>
#include <vector>

namespace tocko::audio {

// Channel positions in the order the file stores them (libsndfile's SF_CHANNEL_MAP_* values),
// or empty to assume the usual WAV order (front left, front right, centre, LFE, rear left, ...).
std::vector<float> downmixToStereo(const std::vector<float>& interleaved, int channels,
                                   const std::vector<int>& positions);

}  // namespace tocko::audio
