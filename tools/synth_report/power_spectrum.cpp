#include "tools/synth_report/power_spectrum.h"

#include <algorithm>
#include <bit>
#include <complex>
#include <numbers>
#include <utility>

namespace tocko::synth {
namespace {

void fft(std::vector<std::complex<double>>& data) {
    const std::size_t n = data.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> twiddle = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = data[start + k + length / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
}

}  // namespace

PowerSpectrum powerSpectrum(std::span<const double> samples, double sampleRate, std::size_t minimumSize) {
    const std::size_t size = std::bit_ceil(std::max({samples.size(), minimumSize, std::size_t{2}}));
    std::vector<std::complex<double>> data(size);
    std::copy(samples.begin(), samples.end(), data.begin());
    fft(data);
    PowerSpectrum spectrum;
    spectrum.binHz = sampleRate / static_cast<double>(size);
    spectrum.power.resize(size / 2 + 1);
    for (std::size_t k = 0; k <= size / 2; ++k) spectrum.power[k] = std::norm(data[k]);
    return spectrum;
}

}  // namespace tocko::synth
