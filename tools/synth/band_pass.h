#pragma once
// Band-pass filter (constant 0 dB peak) that shapes contact noise into the band a part radiates in.

#include <cmath>
#include <numbers>

namespace tocko::synth {

class BandPass {
public:
    BandPass(double sampleRate, double centreHz, double q) {
        const double omega = 2.0 * std::numbers::pi * centreHz / sampleRate;
        const double alpha = std::sin(omega) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2.0 * std::cos(omega) / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    double process(double input) {
        const double output = b0_ * input + b2_ * input2_ - a1_ * output1_ - a2_ * output2_;
        input2_ = input1_;
        input1_ = input;
        output2_ = output1_;
        output1_ = output;
        return output;
    }

private:
    double b0_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double input1_ = 0.0, input2_ = 0.0, output1_ = 0.0, output2_ = 0.0;
};

}  // namespace tocko::synth
