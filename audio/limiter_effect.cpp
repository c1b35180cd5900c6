#include "audio/limiter_effect.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_types.h"
#include "audio/filter_parameters.h"

namespace tocko::audio {
namespace {

// Holds the longest look-ahead (200 ms) with room to spare; a power of two for cheap wrapping.
constexpr std::uint64_t kRingFrames = 16384;
constexpr std::uint64_t kMask = kRingFrames - 1;
// A change of look-ahead moves the delay tap; the two taps are cross-faded over this many frames.
constexpr int kTapFadeFrames = 256;
constexpr int kMaxLookAhead = 200 * kSampleRate / 1000;
constexpr int kChunkFrames = 1024;

float decibelsToLinear(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

int msToFrames(float ms) {
    return std::clamp(static_cast<int>(std::lround(ms * kSampleRate / 1000.0f)), 1, kMaxLookAhead);
}

// The gain that brings a frame of this peak level onto the limiting curve.
float requiredGain(float peak, float threshold, float ceiling) {
    const float knee = std::min(threshold, ceiling);
    if (peak <= knee) return 1.0f;
    if (ceiling <= threshold) return ceiling / peak;
    // Above the threshold the level follows a curve that leaves it with slope 1 and flattens
    // towards the ceiling without reaching it: level = T + over / (1 + over / (C - T)).
    const float over = peak - threshold;
    const float level = threshold + over / (1.0f + over / (ceiling - threshold));
    return level / peak;
}

}  // namespace

LimiterEffect::LimiterEffect()
    : delay_(2 * kRingFrames, 0.0f),
      envelopes_(kRingFrames, 1.0f),
      gains_(kChunkFrames),
      minimum_(kMaxLookAhead + 1),
      quietFrames_(kRingFrames),
      steadyFrames_(kRingFrames) {
    for (const ParameterInfo& info : filterParameters(Filter::Limiter)) setParameter(info.number, info.initial);
    minimum_.reset(lookAhead_ + 1, 1.0f);
    fadeLeft_ = 0;
}

void LimiterEffect::setParameter(int number, float value) {
    switch (number) {
    case limiter_parameter::kThreshold: threshold_ = decibelsToLinear(value); break;
    case limiter_parameter::kCeiling: ceiling_ = decibelsToLinear(value); break;
    case limiter_parameter::kRelease: releaseCoefficient_ = 1.0f - std::exp(-1.0f / (value * kSampleRate / 1000.0f)); break;
    case limiter_parameter::kAttack: setLookAhead(msToFrames(value)); break;
    default: break;
    }
}

void LimiterEffect::setLookAhead(int frames) {
    if (frames == lookAhead_) return;
    fadeFromLookAhead_ = lookAhead_;
    fadeLeft_ = kTapFadeFrames;
    lookAhead_ = frames;
    lookAheadReciprocal_ = 1.0 / frames;
    // Gains still pending from the old window are not lost: they are no smaller than the envelope.
    minimum_.reset(frames + 1, envelope_);
    envelopeSum_ = 0.0;
    for (int back = 1; back <= frames; ++back) envelopeSum_ += envelopes_[(position_ - back) & kMask];
}

bool LimiterEffect::atRest() const {
    // The required gains of the whole window are 1 and the envelope has stopped recovering.
    return fadeLeft_ == 0 && quietFrames_ > std::uint64_t(lookAhead_) + 1 && steadyFrames_ >= std::uint64_t(lookAhead_);
}

void LimiterEffect::wake(std::uint64_t frames) {
    // Silence would have written zeros and the settled envelope frame by frame; the rings only
    // remember their last kRingFrames of it. The envelope sum does not change: it already adds
    // up the settled value over the whole look-ahead.
    const std::uint64_t written = std::min(frames, kRingFrames);
    for (std::uint64_t back = written; back > 0; --back) {
        const std::uint64_t slot = (position_ + frames - back) & kMask;
        delay_[2 * slot] = delay_[2 * slot + 1] = 0.0f;
        envelopes_[slot] = envelope_;
    }
    position_ += frames;
    quietFrames_ += frames;
    steadyFrames_ += frames;
}

void LimiterEffect::process(float* interleaved, int frames) {
    for (int done = 0; done < frames; done += kChunkFrames)
        processChunk(interleaved + 2 * done, std::min(kChunkFrames, frames - done));
}

void LimiterEffect::processChunk(float* interleaved, int frames) {
    // Working copies in locals: the compiler keeps them in registers, which it cannot do for
    // members that the stores into the sample arrays might alias.
    const float threshold = threshold_, ceiling = ceiling_, release = releaseCoefficient_;
    float* const gains = gains_.data();
    int lastLoud = -1;
    for (int i = 0; i < frames; ++i) {
        const float peak = std::max(std::abs(interleaved[2 * i]), std::abs(interleaved[2 * i + 1]));
        lastLoud = peak > kInaudibleLevel ? i : lastLoud;
        gains[i] = requiredGain(peak, threshold, ceiling);
    }
    quietFrames_ = lastLoud < 0 ? quietFrames_ + frames : std::uint64_t(frames - 1 - lastLoud);
    // Each frame's gain becomes the smallest of its look-ahead window, so a peak is prepared for
    // as soon as it enters the delay line.
    minimum_.apply(gains, frames);

    std::uint64_t position = position_;
    double envelopeSum = envelopeSum_;
    float envelope = envelope_;
    const std::uint64_t lookAhead = lookAhead_;
    float* const delay = delay_.data();
    float* const envelopes = envelopes_.data();
    int lastMove = -1;
    for (int i = 0; i < frames; ++i, ++position) {
        const float hold = gains[i];
        const float before = envelope;
        envelope = hold < envelope ? hold : envelope + (hold - envelope) * release;
        lastMove = envelope != before ? i : lastMove;
        // Averaged over the look-ahead, the gain ramps down just in time for the peak.
        envelopeSum += envelope - envelopes[(position - lookAhead) & kMask];
        envelopes[position & kMask] = envelope;
        const auto gain = static_cast<float>(envelopeSum * lookAheadReciprocal_);

        float* frame = interleaved + 2 * i;
        const std::uint64_t slot = position & kMask;
        delay[2 * slot] = frame[0];
        delay[2 * slot + 1] = frame[1];
        const std::uint64_t tap = (position - lookAhead) & kMask;
        float left = delay[2 * tap];
        float right = delay[2 * tap + 1];
        if (fadeLeft_ > 0) {
            const std::uint64_t oldTap = (position - fadeFromLookAhead_) & kMask;
            const float oldShare = static_cast<float>(fadeLeft_--) / kTapFadeFrames;
            left += (delay[2 * oldTap] - left) * oldShare;
            right += (delay[2 * oldTap + 1] - right) * oldShare;
        }
        frame[0] = std::clamp(left * gain, -ceiling, ceiling);
        frame[1] = std::clamp(right * gain, -ceiling, ceiling);
    }
    steadyFrames_ = lastMove < 0 ? steadyFrames_ + frames : std::uint64_t(frames - 1 - lastMove);
    position_ = position;
    envelopeSum_ = envelopeSum;
    envelope_ = envelope;
}

}  // namespace tocko::audio
