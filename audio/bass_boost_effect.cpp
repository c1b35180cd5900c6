#include "audio/bass_boost_effect.h"

#include <algorithm>

#include "audio/audio_types.h"
#include "audio/filter_parameters.h"

namespace tocko::audio {
namespace {

constexpr double kCutoff = 150.0;
constexpr double kButterworthQ = 0.7071;
constexpr float kGlideSeconds = 0.010f;

}  // namespace

BassBoostEffect::BassBoostEffect(NeutralStages neutral)
    : amount_(0.0f, kGlideSeconds, kSampleRate), neutralStages_(neutral) {
    lowPass_.coefficients = BiquadCoefficients::lowPass(kCutoff, kButterworthQ);
    for (const ParameterInfo& info : filterParameters(Filter::BassBoost)) setParameter(info.number, info.initial);
    amount_.jumpTo(wet_ * boost_);
}

void BassBoostEffect::setParameter(int number, float value) {
    if (number == bass_boost_parameter::kWet) wet_ = value;
    if (number == bass_boost_parameter::kBoost) boost_ = value;
    amount_.setTarget(wet_ * boost_);
}

bool BassBoostEffect::atRest() const { return amount_.settled() && lowPass_.tail() < kInaudibleLevel; }

void BassBoostEffect::rest() { lowPass_.clear(); }

void BassBoostEffect::process(float* interleaved, int frames) {
    // Nothing is added while the amount rests at zero. The low-pass starts again from silence
    // when it comes back; the amount glides up from zero, so the difference is never heard.
    if (neutralStages_ == NeutralStages::Skip && amount_.settled() && amount_.value() == 0.0f) {
        lowPass_.clear();
        return;
    }
    for (int done = 0; done < frames; done += kMaxFrames) {
        float* chunk = interleaved + 2 * done;
        const int count = std::min(kMaxFrames, frames - done);
        lowPass_.process(chunk, lows_.data(), count);
        if (amount_.settled()) {
            // The usual case: one amount for the whole chunk, a loop the compiler vectorises.
            const float amount = amount_.value();
            for (int k = 0; k < 2 * count; ++k) chunk[k] += amount * lows_[k];
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const float amount = amount_.next();
            chunk[2 * i] += amount * lows_[2 * i];
            chunk[2 * i + 1] += amount * lows_[2 * i + 1];
        }
    }
}

}  // namespace tocko::audio
