#pragma once
// One vibration mode of a struck part (keycap, plate, case, spring): a two-pole resonator whose
// impulse response is a sinusoid that falls by 60 dB over the mode's decay time.

#include <cmath>
#include <numbers>

namespace tocko::synth {

class Resonator {
public:
    Resonator(double sampleRate, double frequencyHz, double decaySeconds) {
        const double theta = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
        const double radius = std::exp(-std::log(1000.0) / (decaySeconds * sampleRate));
        feedback1_ = 2.0 * radius * std::cos(theta);
        feedback2_ = -radius * radius;
        // Scaled so that a unit impulse rings with unit amplitude, whatever the frequency.
        inputGain_ = std::sin(theta);
    }

    double process(double input) {
        const double output = inputGain_ * input + feedback1_ * previous1_ + feedback2_ * previous2_;
        previous2_ = previous1_;
        previous1_ = output;
        return output;
    }

private:
    double feedback1_ = 0.0;
    double feedback2_ = 0.0;
    double inputGain_ = 0.0;
    double previous1_ = 0.0;
    double previous2_ = 0.0;
};

}  // namespace tocko::synth
