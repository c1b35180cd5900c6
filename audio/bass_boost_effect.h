#pragma once
// Bass boost: the mix's low end (a 150 Hz low-pass) is added back on top of it, scaled by
// wet × boost, so wet 0 leaves the mix untouched and boost 10 at full wet adds up to +21 dB.

#include <array>

#include "audio/biquad.h"
#include "audio/effect.h"
#include "audio/smoothed_value.h"

namespace tocko::audio {

class BassBoostEffect final : public Effect {
public:
    static constexpr int kMaxFrames = 4096;

    explicit BassBoostEffect(NeutralStages neutral = NeutralStages::Skip);
    void process(float* interleaved, int frames) override;
    void setParameter(int number, float value) override;
    bool atRest() const override;
    void rest() override;

private:
    StereoBiquad lowPass_;
    std::array<float, 2 * kMaxFrames> lows_{};
    float wet_ = 0.0f;
    float boost_ = 0.0f;
    SmoothedValue amount_;  // wet × boost
    const NeutralStages neutralStages_;
};

}  // namespace tocko::audio
