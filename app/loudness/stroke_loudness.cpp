#include "app/loudness/stroke_loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace tocko::loudness {

namespace {

// Long enough for the gate's 400 ms blocks to settle on the rhythm.
constexpr double kMinimumSeconds = 4.0;

struct StateFree {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

}  // namespace

double typedLoudness(const std::vector<audio::SoundData>& strokes) {
    constexpr double kSilence = -std::numeric_limits<double>::infinity();
    if (strokes.empty()) return kSilence;
    const std::size_t spacing = std::size_t(kStrokeSpacingMs * audio::kSampleRate / 1000.0);
    const std::size_t rounds = std::max<std::size_t>(
        1, std::size_t(std::ceil(kMinimumSeconds * audio::kSampleRate / double(spacing * strokes.size()))));
    const std::size_t count = rounds * strokes.size();
    std::size_t longest = 0;
    for (const audio::SoundData& stroke : strokes) longest = std::max(longest, std::size_t(stroke.frames()));

    // Strokes that outlast the spacing overlap the next ones, as they would under the fingers.
    std::vector<float> typed(2 * (count * spacing + longest), 0.0f);
    for (std::size_t n = 0; n < count; ++n) {
        const std::vector<float>& samples = strokes[n % strokes.size()].samples;
        float* at = typed.data() + 2 * n * spacing;
        for (std::size_t i = 0; i < samples.size(); ++i) at[i] += samples[i];
    }

    std::unique_ptr<ebur128_state, StateFree> state(ebur128_init(audio::kChannels, audio::kSampleRate, EBUR128_MODE_I));
    if (!state || ebur128_add_frames_float(state.get(), typed.data(), typed.size() / 2) != EBUR128_SUCCESS)
        return kSilence;
    double lufs = kSilence;
    if (ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS) return kSilence;
    return lufs;
}

double normalisingGain(double lufs) {
    if (!std::isfinite(lufs)) return 1.0;
    const double db = std::clamp(kTargetLufs - lufs, -kMaxGainDb, kMaxGainDb);
    return std::pow(10.0, db / 20.0);
}

double gainDb(double gain) { return 20.0 * std::log10(gain); }

}  // namespace tocko::loudness
