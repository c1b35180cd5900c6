#pragma once
// Second-order sections after the well-known audio-EQ cookbook formulas, run on interleaved stereo.

#include <span>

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
    struct State {
        float leftZ1 = 0.0f, leftZ2 = 0.0f, rightZ1 = 0.0f, rightZ2 = 0.0f;
    };

    BiquadCoefficients coefficients;

    // In place; transposed direct form II, one state pair per channel.
    void process(float* interleaved, int frames);
    // Writes the filtered signal to out and leaves the input untouched.
    void process(const float* in, float* out, int frames);
    // Sections in series in one pass: each frame goes through all of them before the next frame
    // is read, so their feedback latencies overlap instead of adding up block by block.
    static void processInSeries(std::span<StereoBiquad* const> sections, float* interleaved, int frames);

    // The largest magnitude held in the state: what the filter still rings with on silence.
    float tail() const;
    void clear() { state_ = {}; }
    // What a block leaves for the next: the two delays of each channel.
    State state() const { return state_; }
    void setState(const State& state) { state_ = state; }

private:
    State state_;
};

}  // namespace tocko::audio
