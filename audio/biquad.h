#pragma once
// Second-order sections after the well-known audio-EQ cookbook formulas, run on interleaved stereo.

namespace tocko::audio {

struct BiquadCoefficients {
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    // gain is a linear amplitude factor at the band's centre (or on the shelf).
    static BiquadCoefficients peaking(double frequency, double q, double gain);
    static BiquadCoefficients lowShelf(double frequency, double gain);
    static BiquadCoefficients highShelf(double frequency, double gain);
    static BiquadCoefficients lowPass(double frequency, double q);
};

class StereoBiquad {
public:
    BiquadCoefficients coefficients;

    // In place; transposed direct form II, one state pair per channel.
    void process(float* interleaved, int frames);
    // Writes the filtered signal to out and leaves the input untouched.
    void process(const float* in, float* out, int frames);

private:
    float leftZ1_ = 0.0f, leftZ2_ = 0.0f, rightZ1_ = 0.0f, rightZ2_ = 0.0f;
};

}  // namespace tocko::audio
