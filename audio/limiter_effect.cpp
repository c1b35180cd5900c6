#include "audio/limiter_effect.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_engine.h"
#include "audio/filter_parameters.h"

namespace tocko::audio {
namespace {

// Holds the longest look-ahead (200 ms) with room to spare; a power of two for cheap wrapping.
constexpr std::uint64_t kRingFrames = 16384;
constexpr std::uint64_t kMask = kRingFrames - 1;
// A change of look-ahead moves the delay tap; the two taps are cross-faded over this many frames.
constexpr int kTapFadeFrames = 256;

float decibelsToLinear(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

int msToFrames(float ms) { return std::max(1, static_cast<int>(std::lround(ms * kSampleRate / 1000.0f))); }

}  // namespace

LimiterEffect::LimiterEffect()
    : delay_(2 * kRingFrames, 0.0f),
      envelopes_(kRingFrames, 1.0f),
      minimumAt_(kRingFrames, 0),
      minimumGain_(kRingFrames, 1.0f) {
    for (const ParameterInfo& info : filterParameters(Filter::Limiter)) setParameter(info.number, info.initial);
    fadeLeft_ = 0;
}

void LimiterEffect::setParameter(int number, float value) {
    switch (number) {
    case 1: threshold_ = decibelsToLinear(value); break;
    case 2: ceiling_ = decibelsToLinear(value); break;
    case 4: releaseCoefficient_ = 1.0f - std::exp(-1.0f / (value * kSampleRate / 1000.0f)); break;
    case 5: setLookAhead(msToFrames(value)); break;
    default: break;
    }
}

void LimiterEffect::setLookAhead(int frames) {
    if (frames == lookAhead_) return;
    fadeFromLookAhead_ = lookAhead_;
    fadeLeft_ = kTapFadeFrames;
    lookAhead_ = frames;
    envelopeSum_ = 0.0;
    for (int back = 1; back <= frames; ++back) envelopeSum_ += envelopes_[(position_ - back) & kMask];
}

float LimiterEffect::requiredGain(float peak, float threshold, float ceiling) const {
    const float knee = std::min(threshold, ceiling);
    if (peak <= knee) return 1.0f;
    if (ceiling <= threshold) return ceiling / peak;
    // Above the threshold the level follows a curve that leaves it with slope 1 and flattens
    // towards the ceiling without reaching it.
    const float span = ceiling - threshold;
    const float level = threshold + span * (1.0f - std::exp(-(peak - threshold) / span));
    return level / peak;
}

float LimiterEffect::slidingMinimum(float required) {
    while (queueTail_ != queueHead_ && minimumGain_[(queueTail_ - 1) & kMask] >= required) --queueTail_;
    minimumAt_[queueTail_ & kMask] = position_;
    minimumGain_[queueTail_ & kMask] = required;
    ++queueTail_;
    while (minimumAt_[queueHead_ & kMask] + lookAhead_ < position_) ++queueHead_;
    return minimumGain_[queueHead_ & kMask];
}

float LimiterEffect::boxAverage(float envelope) {
    envelopeSum_ += envelope - envelopes_[(position_ - lookAhead_) & kMask];
    envelopes_[position_ & kMask] = envelope;
    return static_cast<float>(envelopeSum_ / lookAhead_);
}

void LimiterEffect::process(float* interleaved, int frames) {
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + 2 * i;
        const float peak = std::max(std::abs(frame[0]), std::abs(frame[1]));

        const float hold = slidingMinimum(requiredGain(peak, threshold_, ceiling_));
        envelope_ = hold < envelope_ ? hold : envelope_ + (hold - envelope_) * releaseCoefficient_;
        const float gain = boxAverage(envelope_);

        const std::uint64_t slot = position_ & kMask;
        delay_[2 * slot] = frame[0];
        delay_[2 * slot + 1] = frame[1];
        const std::uint64_t tap = (position_ - lookAhead_) & kMask;
        float left = delay_[2 * tap];
        float right = delay_[2 * tap + 1];
        if (fadeLeft_ > 0) {
            const std::uint64_t oldTap = (position_ - fadeFromLookAhead_) & kMask;
            const float oldShare = static_cast<float>(fadeLeft_--) / kTapFadeFrames;
            left += (delay_[2 * oldTap] - left) * oldShare;
            right += (delay_[2 * oldTap + 1] - right) * oldShare;
        }
        frame[0] = std::clamp(left * gain, -ceiling_, ceiling_);
        frame[1] = std::clamp(right * gain, -ceiling_, ceiling_);
        ++position_;
    }
}

}  // namespace tocko::audio
