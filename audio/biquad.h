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
    // Two sections in series in one pass: the second works on a frame while the first moves on
    // to the next, which hides much of each section's feedback latency.
    static void processInSeries(StereoBiquad& first, StereoBiquad& second, float* interleaved, int frames);
    // The largest magnitude held in the state: what the filter still rings with on silence.
    float tail() const;
    void clear() { state_ = {}; }

    struct State {
        float leftZ1 = 0.0f, leftZ2 = 0.0f, rightZ1 = 0.0f, rightZ2 = 0.0f;
    };

private:
    State state_;
};

}  // namespace tocko::audio
