#pragma once
// Look-ahead peak limiter. Peaks above the threshold are bent smoothly towards the output ceiling,
// which they never pass: the signal is delayed by the attack time while the gain, the minimum
// of the required gains over that window, ramps down in time for the peak; it recovers over the
// release time. A final clamp at the ceiling catches what rounding or a parameter change lets by.
// A new threshold or ceiling needs no glide of its own: it reaches the output through the same
// attack and release envelope as the signal's peaks.

#include <cstdint>
#include <vector>

#include "audio/effect.h"
#include "audio/sliding_minimum.h"

namespace tocko::audio {

class LimiterEffect final : public Effect {
public:
    LimiterEffect();
    void process(float* interleaved, int frames) override;
    void setParameter(int number, float value) override;
    bool atRest() const override;
    void rest() override {}
    void wake(std::uint64_t frames) override;

private:
    void processChunk(float* interleaved, int frames);
    void setLookAhead(int frames);

    std::vector<float> delay_;  // interleaved stereo ring
    std::vector<float> envelopes_;  // ring of the last look-ahead envelope values
    std::vector<float> gains_;  // scratch: the required gains of the frames in hand
    SlidingMinimum minimum_;
    std::uint64_t position_ = 0;
    double envelopeSum_ = 0.0;
    float envelope_ = 1.0f;
    int lookAhead_ = 1;
    double lookAheadReciprocal_ = 1.0;
    int fadeFromLookAhead_ = 1;
    int fadeLeft_ = 0;
    float threshold_ = 1.0f;  // linear
    float ceiling_ = 1.0f;  // linear
    float releaseCoefficient_ = 1.0f;
    // Trailing frames whose input was inaudible, and whose envelope did not move: together they
    // tell when silence would change nothing any more.
    std::uint64_t quietFrames_;
    std::uint64_t steadyFrames_;
};

}  // namespace tocko::audio
