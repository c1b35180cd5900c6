#include "audio/channel_downmix.h"

#include <algorithm>
#include <cstddef>

#include <sndfile.h>

namespace tocko::audio {
namespace {

constexpr float kSideOfCentre = 0.7071f;

struct StereoWeights {
    float left;
    float right;
};

// The speaker order of a WAV file that names no positions.
constexpr int kWavOrder[] = {
    SF_CHANNEL_MAP_FRONT_LEFT,     SF_CHANNEL_MAP_FRONT_RIGHT,          SF_CHANNEL_MAP_FRONT_CENTER,
    SF_CHANNEL_MAP_LFE,            SF_CHANNEL_MAP_REAR_LEFT,            SF_CHANNEL_MAP_REAR_RIGHT,
    SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER, SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER, SF_CHANNEL_MAP_REAR_CENTER,
    SF_CHANNEL_MAP_SIDE_LEFT,      SF_CHANNEL_MAP_SIDE_RIGHT,           SF_CHANNEL_MAP_TOP_CENTER,
    SF_CHANNEL_MAP_TOP_FRONT_LEFT, SF_CHANNEL_MAP_TOP_FRONT_CENTER,     SF_CHANNEL_MAP_TOP_FRONT_RIGHT,
    SF_CHANNEL_MAP_TOP_REAR_LEFT,  SF_CHANNEL_MAP_TOP_REAR_CENTER,      SF_CHANNEL_MAP_TOP_REAR_RIGHT,
};

StereoWeights weightsOf(int position) {
    switch (position) {
    case SF_CHANNEL_MAP_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT: return {1.0f, 0.0f};
    case SF_CHANNEL_MAP_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT: return {0.0f, 1.0f};
    case SF_CHANNEL_MAP_LFE: return {0.0f, 0.0f};
    case SF_CHANNEL_MAP_REAR_LEFT:
    case SF_CHANNEL_MAP_SIDE_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
    case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
    case SF_CHANNEL_MAP_TOP_REAR_LEFT: return {kSideOfCentre, 0.0f};
    case SF_CHANNEL_MAP_REAR_RIGHT:
    case SF_CHANNEL_MAP_SIDE_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
    case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
    case SF_CHANNEL_MAP_TOP_REAR_RIGHT: return {0.0f, kSideOfCentre};
    default: return {kSideOfCentre, kSideOfCentre};  // centres, mono and anything unnamed
    }
}

std::vector<StereoWeights> mixingWeights(int channels, const std::vector<int>& positions) {
    std::vector<StereoWeights> weights(channels);
    if (channels == 1) {
        weights[0] = {1.0f, 1.0f};
        return weights;
    }
    float leftSum = 0.0f, rightSum = 0.0f;
    for (int channel = 0; channel < channels; ++channel) {
        const bool named = static_cast<std::size_t>(channels) == positions.size();
        const int position = named ? positions[channel]
                             : channel < static_cast<int>(std::size(kWavOrder)) ? kWavOrder[channel]
                                                                                : SF_CHANNEL_MAP_INVALID;
        weights[channel] = weightsOf(position);
        leftSum += weights[channel].left;
        rightSum += weights[channel].right;
    }
    const float scale = 1.0f / std::max({leftSum, rightSum, 1.0f});
    for (StereoWeights& weight : weights) {
        weight.left *= scale;
        weight.right *= scale;
    }
    return weights;
}

}  // namespace

std::vector<float> downmixToStereo(const std::vector<float>& interleaved, int channels,
                                   const std::vector<int>& positions) {
    if (channels == 2) return interleaved;
    const std::vector<StereoWeights> weights = mixingWeights(channels, positions);
    const std::size_t frames = interleaved.size() / channels;
    std::vector<float> stereo(2 * frames, 0.0f);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float* in = &interleaved[frame * channels];
        float left = 0.0f, right = 0.0f;
        for (int channel = 0; channel < channels; ++channel) {
            left += weights[channel].left * in[channel];
            right += weights[channel].right * in[channel];
        }
        stereo[2 * frame] = left;
        stereo[2 * frame + 1] = right;
    }
    return stereo;
}

}  // namespace tocko::audio
