#include "audio/decoded_sound_budget.h"

#include <cmath>

namespace tocko::audio {

std::int64_t framesAtEngineRate(std::int64_t frames, int sampleRate) {
    if (sampleRate <= 0 || frames <= 0) return 0;
    if (sampleRate == kSampleRate) return frames;
    return static_cast<std::int64_t>(std::llround(double(frames) * kSampleRate / sampleRate));
}

bool DecodedSoundBudget::add(const std::string& file, const SoundRange& range, const FrameSpan& span,
                             int sampleRate) {
    if (counted_.emplace(file, range.startMs, range.endMs).second)
        frames_ += framesAtEngineRate(span.end - span.first, sampleRate);
    return !exceeded();
}

}  // namespace tocko::audio
