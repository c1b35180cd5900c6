#include "audio/mixer_pair.h"

#include <algorithm>
#include <cmath>

namespace tocko::audio::test_support {

float largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float largest = 0.0f;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

}  // namespace tocko::audio::test_support
