#include "audio/sliding_minimum.h"

#include <algorithm>
#include <limits>

namespace tocko::audio {

SlidingMinimum::SlidingMinimum(int maxWindow) : block_(maxWindow), suffix_(maxWindow + 1) { reset(1, 1.0f); }

void SlidingMinimum::reset(int window, float fill) {
    window_ = std::clamp(window, 1, static_cast<int>(block_.size()));
    std::fill_n(suffix_.begin(), window_, fill);
    suffix_[window_] = std::numeric_limits<float>::infinity();
    filled_ = 0;
    prefix_ = std::numeric_limits<float>::infinity();
}

void SlidingMinimum::apply(float* values, int count) {
    // Locals: the compiler keeps them in registers, which stores into `values` would prevent
    // for members.
    const int window = window_;
    float* const block = block_.data();
    float* const suffix = suffix_.data();
    int filled = filled_;
    float prefix = prefix_;
    for (int i = 0; i < count; ++i) {
        const float value = values[i];
        block[filled] = value;
        prefix = std::min(prefix, value);
        values[i] = std::min(prefix, suffix[filled + 1]);
        if (++filled == window) {
            float running = std::numeric_limits<float>::infinity();
            for (int j = window - 1; j >= 0; --j) suffix[j] = running = std::min(running, block[j]);
            filled = 0;
            prefix = std::numeric_limits<float>::infinity();
        }
    }
    filled_ = filled;
    prefix_ = prefix;
}

}  // namespace tocko::audio
