#include "audio/bass_boost_effect.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_engine.h"
#include "audio/filter_parameters.h"

namespace tocko::audio {
namespace {

constexpr double kCutoff = 150.0;
constexpr double kButterworthQ = 0.7071;
// One-pole glide of the boost amount with a 10 ms time constant.
const float kGlide = 1.0f - std::exp(-1.0f / (0.010f * kSampleRate));

}  // namespace

BassBoostEffect::BassBoostEffect() {
    lowPass_.coefficients = BiquadCoefficients::lowPass(kCutoff, kButterworthQ);
    for (const ParameterInfo& info : filterParameters(Filter::BassBoost)) setParameter(info.number, info.initial);
    amount_ = wet_ * boost_;
}

void BassBoostEffect::setParameter(int number, float value) {
    if (number == 0) wet_ = value;
    if (number == 1) boost_ = value;
}

void BassBoostEffect::process(float* interleaved, int frames) {
    for (int done = 0; done < frames; done += kMaxFrames) {
        float* chunk = interleaved + 2 * done;
        const int count = std::min(kMaxFrames, frames - done);
        lowPass_.process(chunk, lows_.data(), count);
        const float target = wet_ * boost_;
        float amount = amount_;
        for (int i = 0; i < count; ++i) {
            amount += (target - amount) * kGlide;
            chunk[2 * i] += amount * lows_[2 * i];
            chunk[2 * i + 1] += amount * lows_[2 * i + 1];
        }
        amount_ = amount;
    }
}

}  // namespace tocko::audio
