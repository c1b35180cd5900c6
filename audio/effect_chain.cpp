#include "audio/effect_chain.h"

#include <algorithm>

namespace tocko::audio {

EffectChain::EffectChain(NeutralStages neutral) : equalizer_(neutral), bassBoost_(neutral) {}

Effect& EffectChain::effect(Filter filter) {
    switch (filter) {
    case Filter::Equalizer: return equalizer_;
    case Filter::BassBoost: return bassBoost_;
    case Filter::Limiter: return limiter_;
    }
    return limiter_;
}

void EffectChain::activate(Filter filter) {
    Effect* added = &effect(filter);
    if (std::find(order_.begin(), order_.begin() + active_, added) == order_.begin() + active_)
        order_[active_++] = added;
}

void EffectChain::setParameter(Filter filter, int number, float value) { effect(filter).setParameter(number, value); }

void EffectChain::process(float* interleaved, int frames) {
    for (int index = 0; index < active_; ++index) order_[index]->process(interleaved, frames);
}

bool EffectChain::atRest() const {
    return std::all_of(order_.begin(), order_.begin() + active_, [](const Effect* effect) { return effect->atRest(); });
}

void EffectChain::rest() {
    for (int index = 0; index < active_; ++index) order_[index]->rest();
}

void EffectChain::wake(std::uint64_t frames) {
    for (int index = 0; index < active_; ++index) order_[index]->wake(frames);
}

}  // namespace tocko::audio
