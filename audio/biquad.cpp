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

void StereoBiquad::process(float* interleaved, int frames) { process(interleaved, interleaved, frames); }

void StereoBiquad::process(const float* in, float* out, int frames) {
    const auto [b0, b1, b2, a1, a2] = coefficients;
    float lz1 = leftZ1_, lz2 = leftZ2_, rz1 = rightZ1_, rz2 = rightZ2_;
    for (int i = 0; i < frames; ++i) {
        const float l = in[2 * i];
        const float r = in[2 * i + 1];
        const float yl = b0 * l + lz1;
        const float yr = b0 * r + rz1;
        lz1 = b1 * l - a1 * yl + lz2;
        rz1 = b1 * r - a1 * yr + rz2;
        lz2 = b2 * l - a2 * yl;
        rz2 = b2 * r - a2 * yr;
        out[2 * i] = yl;
        out[2 * i + 1] = yr;
    }
    leftZ1_ = lz1;
    leftZ2_ = lz2;
    rightZ1_ = rz1;
    rightZ2_ = rz2;
}

}  // namespace tocko::audio
