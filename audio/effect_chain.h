#pragma once
// The three global filters, built up front, run on the mix in the order they were activated.

#include <array>

#include "audio/audio_types.h"
#include "audio/bass_boost_effect.h"
#include "audio/equalizer_effect.h"
#include "audio/limiter_effect.h"

namespace tocko::audio {

class EffectChain {
public:
    explicit EffectChain(NeutralStages neutral = NeutralStages::Skip);

    // Activating an active filter changes nothing.
    void activate(Filter filter);
    void setParameter(Filter filter, int number, float value);
    void process(float* interleaved, int frames);
    // Every active filter at rest (see Effect::atRest); rest() and wake() pass on to each.
    bool atRest() const;
    void rest();
    void wake(std::uint64_t frames);

private:
    Effect& effect(Filter filter);

    EqualizerEffect equalizer_;
    BassBoostEffect bassBoost_;
    LimiterEffect limiter_;
    std::array<Effect*, 3> order_{};
    int active_ = 0;
};

}  // namespace tocko::audio
