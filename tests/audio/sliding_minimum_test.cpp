#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "audio/sliding_minimum.h"

namespace tocko::audio {
namespace {

// Against the obvious definition, for windows from one value up to longer than a chunk, fed in
// chunks of uneven size so that blocks and chunks never line up.
TEST(SlidingMinimum, EqualsTheMinimumOfTheLastWindowValues) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> draw(0.0f, 1.0f);
    std::vector<float> stream(5000);
    for (float& value : stream) value = draw(random);

    for (int window : {1, 2, 5, 23, 700}) {
        SCOPED_TRACE(window);
        SlidingMinimum minimum(1000);
        minimum.reset(window, 2.0f);
        std::vector<float> result = stream;
        for (std::size_t done = 0, chunk = 1; done < result.size(); done += chunk, chunk = chunk * 3 % 97 + 1)
            minimum.apply(result.data() + done, static_cast<int>(std::min(chunk, result.size() - done)));

        for (std::size_t i = 0; i < stream.size(); ++i) {
            const std::size_t first = i + 1 >= std::size_t(window) ? i + 1 - window : 0;
            float expected = *std::min_element(stream.begin() + first, stream.begin() + i + 1);
            if (i + 1 < std::size_t(window)) expected = std::min(expected, 2.0f);  // the fill before the stream
            ASSERT_EQ(result[i], expected) << i;
        }
    }
}

}  // namespace
}  // namespace tocko::audio
