#include "audio/sample_buffer.h"

#include <cmath>

namespace tocko::audio {

SampleBuffer::SampleBuffer(const SoundData& data) : frames_(data.frames()), left_(frames_ + kGuardFrames, 0.0f) {
    // A float file may carry NaN or infinity, which would poison every filter they pass through.
    const auto finite = [](float sample) { return std::isfinite(sample) ? sample : 0.0f; };
    bool sidesAlike = true;
    for (std::int64_t frame = 0; frame < frames_; ++frame) {
        left_[frame] = finite(data.samples[2 * frame]);
        sidesAlike = sidesAlike && finite(data.samples[2 * frame + 1]) == left_[frame];
    }
    if (sidesAlike) return;
    right_.assign(frames_ + kGuardFrames, 0.0f);
    for (std::int64_t frame = 0; frame < frames_; ++frame) right_[frame] = finite(data.samples[2 * frame + 1]);
}

}  // namespace tocko::audio
