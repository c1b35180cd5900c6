#include "audio/biquad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include <xmmintrin.h>

#include "audio/audio_types.h"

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

// One section with both channels in the two low lanes of a vector: [left, right, -, -]. The
// arithmetic per lane is the scalar transposed direct form II.
struct PackedSection {
    __m128 b0, b1, b2, a1, a2;
    __m128 z1, z2;

    PackedSection() = default;
    PackedSection(const BiquadCoefficients& c, const StereoBiquad::State& s)
        : b0(_mm_set1_ps(c.b0)), b1(_mm_set1_ps(c.b1)), b2(_mm_set1_ps(c.b2)), a1(_mm_set1_ps(c.a1)),
          a2(_mm_set1_ps(c.a2)), z1(_mm_setr_ps(s.leftZ1, s.rightZ1, 0.0f, 0.0f)),
          z2(_mm_setr_ps(s.leftZ2, s.rightZ2, 0.0f, 0.0f)) {}

    [[gnu::always_inline]] __m128 tick(__m128 x) {
        const __m128 y = _mm_add_ps(_mm_mul_ps(b0, x), z1);
        // The feedback term last: the next frame waits on one multiply and one subtraction.
        z1 = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(b1, x), z2), _mm_mul_ps(a1, y));
        z2 = _mm_sub_ps(_mm_mul_ps(b2, x), _mm_mul_ps(a2, y));
        return y;
    }

    StereoBiquad::State state() const {
        alignas(16) float one[4], two[4];
        _mm_store_ps(one, z1);
        _mm_store_ps(two, z2);
        return {one[0], two[0], one[1], two[1]};
    }
};

// One stereo frame in and out of the low lanes (__m64 may alias the samples).
[[gnu::always_inline]] inline __m128 loadFrame(const float* frame) {
    return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(frame));
}

[[gnu::always_inline]] inline void storeFrame(float* frame, __m128 value) {
    _mm_storel_pi(reinterpret_cast<__m64*>(frame), value);
}

// Count sections, each frame through all of them; the loop over the sections unrolls.
template <int Count>
void runInSeries(StereoBiquad* const* sections, const float* in, float* out, int frames) {
    std::array<PackedSection, Count> packed;
    for (int k = 0; k < Count; ++k) packed[k] = PackedSection(sections[k]->coefficients, sections[k]->state());
    for (int i = 0; i < frames; ++i) {
        __m128 frame = loadFrame(in + 2 * i);
        for (int k = 0; k < Count; ++k) frame = packed[k].tick(frame);
        storeFrame(out + 2 * i, frame);
    }
    for (int k = 0; k < Count; ++k) sections[k]->setState(packed[k].state());
}

}  // namespace

void StereoBiquad::process(float* interleaved, int frames) { process(interleaved, interleaved, frames); }

void StereoBiquad::process(const float* in, float* out, int frames) {
    StereoBiquad* const self = this;
    runInSeries<1>(&self, in, out, frames);
}

void StereoBiquad::processInSeries(std::span<StereoBiquad* const> sections, float* interleaved, int frames) {
    // Up to kInSeries sections go through in one unrolled pass; a longer chain (an equaliser of
    // many bands) takes several.
    constexpr std::size_t kInSeries = 8;
    static constexpr auto runners = []<std::size_t... Index>(std::index_sequence<Index...>) {
        return std::array{&runInSeries<int(Index) + 1>...};
    }(std::make_index_sequence<kInSeries>());
    for (std::size_t first = 0; first < sections.size(); first += kInSeries) {
        const std::size_t count = std::min(kInSeries, sections.size() - first);
        runners[count - 1](sections.data() + first, interleaved, interleaved, frames);
    }
}

float StereoBiquad::tail() const {
    return std::max({std::abs(state_.leftZ1), std::abs(state_.leftZ2), std::abs(state_.rightZ1),
                     std::abs(state_.rightZ2)});
}

}  // namespace tocko::audio
