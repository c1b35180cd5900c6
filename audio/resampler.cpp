#include "audio/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tocko::audio {
namespace {

constexpr int kZeroCrossings = 16;
constexpr int kTableSteps = 512;  // table entries per zero crossing

// One side of the windowed sinc, h(u) for u = 0 .. kZeroCrossings, plus a zero to interpolate into.
const std::vector<float>& kernelTable() {
    static const std::vector<float> table = [] {
        std::vector<float> values(kZeroCrossings * kTableSteps + 2, 0.0f);
        for (int step = 0; step <= kZeroCrossings * kTableSteps; ++step) {
            const double u = double(step) / kTableSteps;
            const double sinc = step == 0 ? 1.0 : std::sin(std::numbers::pi * u) / (std::numbers::pi * u);
            const double x = 0.5 + 0.5 * u / kZeroCrossings;  // window position 0.5 .. 1
            const double window = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * x) +
                                  0.08 * std::cos(4 * std::numbers::pi * x);
            values[step] = static_cast<float>(sinc * window);
        }
        return values;
    }();
    return table;
}

float kernel(const std::vector<float>& table, double u) {
    const double scaled = std::abs(u) * kTableSteps;
    const auto index = static_cast<std::size_t>(scaled);
    if (index + 1 >= table.size()) return 0.0f;
    const auto fraction = static_cast<float>(scaled - double(index));
    return table[index] + fraction * (table[index + 1] - table[index]);
}

}  // namespace

std::vector<float> resampleStereo(const std::vector<float>& stereo, int fromRate, int toRate) {
    if (fromRate == toRate) return stereo;
    const std::vector<float>& table = kernelTable();
    const auto inFrames = static_cast<std::int64_t>(stereo.size() / 2);
    const double ratio = double(toRate) / fromRate;
    const auto outFrames = static_cast<std::int64_t>(std::llround(double(inFrames) * ratio));
    // Below the source rate the kernel widens so that its cut-off falls at the new Nyquist frequency.
    const double cutoff = std::min(1.0, ratio);
    const double halfWidth = kZeroCrossings / cutoff;

    std::vector<float> out(2 * outFrames, 0.0f);
    for (std::int64_t frame = 0; frame < outFrames; ++frame) {
        const double centre = double(frame) / ratio;
        const auto first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(centre - halfWidth)));
        const auto last = std::min<std::int64_t>(inFrames - 1, static_cast<std::int64_t>(std::floor(centre + halfWidth)));
        float left = 0.0f, right = 0.0f;
        for (std::int64_t source = first; source <= last; ++source) {
            const float weight = kernel(table, (centre - double(source)) * cutoff);
            left += weight * stereo[2 * source];
            right += weight * stereo[2 * source + 1];
        }
        out[2 * frame] = left * static_cast<float>(cutoff);
        out[2 * frame + 1] = right * static_cast<float>(cutoff);
    }
    return out;
}

}  // namespace tocko::audio
