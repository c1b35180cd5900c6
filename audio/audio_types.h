#pragma once
// The audio engine's vocabulary, which its inner parts share with its users: the stream's format,
// the error the engine throws, decoded sound data, the handles, and the global filters with their
// parameter numbers and ranges. The engine itself is audio_engine.h.

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tocko::audio {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;

// Thrown by the operations the caller relies on succeeding: initialise, load, set a parameter.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decoded sample data, already converted to the engine's rate and to interleaved stereo float.
struct SoundData {
    std::vector<float> samples;  // frames * 2 values, left then right
    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
};

using SoundHandle = std::uint32_t;  // 0 is never a valid sound
using VoiceHandle = std::uint32_t;  // 0 is never a valid voice

// The global filters, addressed by parameter number as the effect tables describe them.
enum class Filter { Equalizer, BassBoost, Limiter };

// The parameter numbers of each filter, by name; filterParameters() gives each its range.
namespace equalizer_parameter {
inline constexpr int kWindowSize = 1;
inline constexpr int kBandCount = 2;
inline constexpr int kFirstBandGain = 3;  // band i's gain is kFirstBandGain + i
inline constexpr int kMaxBands = 64;
}  // namespace equalizer_parameter
namespace bass_boost_parameter {
inline constexpr int kWet = 0;
inline constexpr int kBoost = 1;
}  // namespace bass_boost_parameter
namespace limiter_parameter {
inline constexpr int kThreshold = 1;
inline constexpr int kCeiling = 2;
inline constexpr int kRelease = 4;
inline constexpr int kAttack = 5;
}  // namespace limiter_parameter

struct ParameterInfo {
    int number;
    const char* name;
    float minimum;
    float maximum;
    float initial;
};

// The parameter table of one filter: the one place ranges are defined.
const std::vector<ParameterInfo>& filterParameters(Filter filter);

// When a tagged voice was first mixed: its tag and the steady-clock nanoseconds of that block.
struct MixStamp {
    std::uint64_t tag;
    std::int64_t mixedAtNs;
    std::int64_t postedAtNs = 0;  // when the play was asked for
};

}  // namespace tocko::audio
