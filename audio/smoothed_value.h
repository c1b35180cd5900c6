#pragma once
// A parameter that glides towards its target along a one-pole curve instead of jumping, so that a
// change is never heard as a click. It lands exactly on the target once it is within rounding.

#include <cmath>

namespace tocko::audio {

class SmoothedValue {
public:
    SmoothedValue(float value, float glideSeconds, int sampleRate)
        : value_(value), target_(value), coefficient_(1.0f - std::exp(-1.0f / (glideSeconds * sampleRate))) {}

    void setTarget(float target) { target_ = target; }
    void jumpTo(float value) { value_ = target_ = value; }
    bool settled() const { return value_ == target_; }
    float value() const { return value_; }

    // Advances by one sample and returns the new value.
    float next() {
        const float step = (target_ - value_) * coefficient_;
        const float moved = value_ + step;
        // A step too small to change the value would leave it one rounding short for ever.
        value_ = std::abs(step) < 1e-9f || moved == value_ ? target_ : moved;
        return value_;
    }

private:
    float value_;
    float target_;
    float coefficient_;
};

}  // namespace tocko::audio
