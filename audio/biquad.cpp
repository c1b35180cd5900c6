#include "audio/biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/audio_engine.h"

namespace tocko::audio {
namespace {

// A gain of exactly 0 has no finite shelf or peak design; -80 dB is silence for every purpose.
constexpr double kMinimumGain = 1e-4;

struct Angle {
    double cosine;
    double sine;
};

Angle angleOf(double frequency) {
    const double clamped = std::clamp(frequency, 1.0, kSampleRate * 0.49);
    const double w0 = 2.0 * std::numbers::pi * clamped / kSampleRate;
    return {std::cos(w0), std::sin(w0)};
}

BiquadCoefficients normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    return {static_cast<float>(b0 / a0), static_cast<float>(b1 / a0), static_cast<float>(b2 / a0),
            static_cast<float>(a1 / a0), static_cast<float>(a2 / a0)};
}

double shelfAmplitude(double gain) { return std::sqrt(std::max(gain, kMinimumGain)); }

}  // namespace

BiquadCoefficients BiquadCoefficients::peaking(double frequency, double q, double gain) {
    const Angle w = angleOf(frequency);
    const double a = shelfAmplitude(gain);
    const double alpha = w.sine / (2.0 * q);
    return normalised(1.0 + alpha * a, -2.0 * w.cosine, 1.0 - alpha * a, 1.0 + alpha / a,
                      -2.0 * w.cosine, 1.0 - alpha / a);
}

BiquadCoefficients BiquadCoefficients::lowShelf(double frequency, double gain) {
    const Angle w = angleOf(frequency);
    const double a = shelfAmplitude(gain);
    const double twoRootAAlpha = 2.0 * std::sqrt(a) * w.sine / std::numbers::sqrt2;
    return normalised(a * ((a + 1) - (a - 1) * w.cosine + twoRootAAlpha),
                      2.0 * a * ((a - 1) - (a + 1) * w.cosine),
                      a * ((a + 1) - (a - 1) * w.cosine - twoRootAAlpha),
                      (a + 1) + (a - 1) * w.cosine + twoRootAAlpha,
                      -2.0 * ((a - 1) + (a + 1) * w.cosine),
                      (a + 1) + (a - 1) * w.cosine - twoRootAAlpha);
}

BiquadCoefficients BiquadCoefficients::highShelf(double frequency, double gain) {
    const Angle w = angleOf(frequency);
    const double a = shelfAmplitude(gain);
    const double twoRootAAlpha = 2.0 * std::sqrt(a) * w.sine / std::numbers::sqrt2;
    return normalised(a * ((a + 1) + (a - 1) * w.cosine + twoRootAAlpha),
                      -2.0 * a * ((a - 1) + (a + 1) * w.cosine),
                      a * ((a + 1) + (a - 1) * w.cosine - twoRootAAlpha),
                      (a + 1) - (a - 1) * w.cosine + twoRootAAlpha,
                      2.0 * ((a - 1) - (a + 1) * w.cosine),
                      (a + 1) - (a - 1) * w.cosine - twoRootAAlpha);
}

BiquadCoefficients BiquadCoefficients::lowPass(double frequency, double q) {
    const Angle w = angleOf(frequency);
    const double alpha = w.sine / (2.0 * q);
    return normalised((1.0 - w.cosine) / 2.0, 1.0 - w.cosine, (1.0 - w.cosine) / 2.0, 1.0 + alpha,
                      -2.0 * w.cosine, 1.0 - alpha);
}

namespace {

[[gnu::always_inline]] inline void tick(const BiquadCoefficients& c, StereoBiquad::State& s, float& left,
                                        float& right) {
    const float l = left, r = right;
    left = c.b0 * l + s.leftZ1;
    right = c.b0 * r + s.rightZ1;
    s.leftZ1 = c.b1 * l - c.a1 * left + s.leftZ2;
    s.rightZ1 = c.b1 * r - c.a1 * right + s.rightZ2;
    s.leftZ2 = c.b2 * l - c.a2 * left;
    s.rightZ2 = c.b2 * r - c.a2 * right;
}

}  // namespace

float StereoBiquad::tail() const {
    return std::max({std::abs(state_.leftZ1), std::abs(state_.leftZ2), std::abs(state_.rightZ1),
                     std::abs(state_.rightZ2)});
}

void StereoBiquad::process(float* interleaved, int frames) { process(interleaved, interleaved, frames); }

void StereoBiquad::process(const float* in, float* out, int frames) {
    // Local copies stay in registers; the members could alias the sample pointers.
    const BiquadCoefficients c = coefficients;
    State s = state_;
    for (int i = 0; i < frames; ++i) {
        float left = in[2 * i], right = in[2 * i + 1];
        tick(c, s, left, right);
        out[2 * i] = left;
        out[2 * i + 1] = right;
    }
    state_ = s;
}

void StereoBiquad::processInSeries(StereoBiquad& first, StereoBiquad& second, float* interleaved, int frames) {
    const BiquadCoefficients c1 = first.coefficients, c2 = second.coefficients;
    State s1 = first.state_, s2 = second.state_;
    for (int i = 0; i < frames; ++i) {
        float left = interleaved[2 * i], right = interleaved[2 * i + 1];
        tick(c1, s1, left, right);
        tick(c2, s2, left, right);
        interleaved[2 * i] = left;
        interleaved[2 * i + 1] = right;
    }
    first.state_ = s1;
    second.state_ = s2;
}

}  // namespace tocko::audio
