#pragma once
// The minimum of the last `window` values of a stream, in constant time per value and without
// data-dependent branches (the block method of van Herk, Gil and Werman): the stream is cut into
// blocks of `window` values; a window spans the tail of the previous block, whose suffix minima
// are ready, and the head of the current one, whose prefix minimum runs along.

#include <vector>

namespace tocko::audio {

class SlidingMinimum {
public:
    // Room for windows of up to maxWindow values; allocates here only.
    explicit SlidingMinimum(int maxWindow);

    // Starts over with a new window length, as if every earlier value had been `fill`.
    void reset(int window, float fill);
    // Replaces each value by the minimum of the window that ends with it.
    void apply(float* values, int count);

private:
    std::vector<float> block_;
    std::vector<float> suffix_;  // suffix minima of the previous block, one spare slot at the end
    int window_ = 1;
    int filled_ = 0;
    float prefix_ = 0.0f;
};

}  // namespace tocko::audio
