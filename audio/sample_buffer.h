#pragma once
// A sound as the voice loop reads it: left and right in separate contiguous arrays, followed by
// silent guard frames so that interpolation may read one frame past the end without a check. A
// sound whose two sides are the same (most recordings are mono) keeps one array for both.

#include <cstdint>
#include <vector>

#include "audio/audio_types.h"

namespace tocko::audio {

class SampleBuffer {
public:
    static constexpr int kGuardFrames = 4;

    explicit SampleBuffer(const SoundData& data);
    const float* left() const { return left_.data(); }
    const float* right() const { return right_.empty() ? left_.data() : right_.data(); }
    std::int64_t frames() const { return frames_; }

private:
    std::int64_t frames_;
    std::vector<float> left_;
    std::vector<float> right_;  // empty when both sides are the same
};

}  // namespace tocko::audio
