#pragma once
// How much decoded audio one pack may make the engine hold. A pack's files are small on disk, but
// its sounds are held decoded, as stereo float at the engine's rate, and one file can be sliced
// into any number of distinct sounds: the limit is on what decoding produces, checked from the
// files' headers before anything is decoded.

#include "audio/sound_decoder.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace tocko::audio {

// Two and a half minutes at the engine's rate: about what 25 MB of 16-bit stereo holds.
inline constexpr std::int64_t kPackDecodedFrameLimit = std::int64_t{150} * kSampleRate;

// The frames `frames` at `sampleRate` make at the engine's rate, as the decoder's resampler counts.
std::int64_t framesAtEngineRate(std::int64_t frames, int sampleRate);

// Adds up a pack's distinct sounds as the engine keeps them: a part of a file, named by its times
// as written, counted once however many keys name it.
class DecodedSoundBudget {
public:
    // Counts `span`, the frames `range` of `file` (a name that tells files apart) covers, unless
    // that range of that file was counted already. False once the total is past
    // kPackDecodedFrameLimit; it stays past it.
    bool add(const std::string& file, const SoundRange& range, const FrameSpan& span, int sampleRate);
    std::int64_t frames() const { return frames_; }
    bool exceeded() const { return frames_ > kPackDecodedFrameLimit; }

private:
    std::set<std::tuple<std::string, double, std::optional<double>>> counted_;
    std::int64_t frames_ = 0;
};

}  // namespace tocko::audio
