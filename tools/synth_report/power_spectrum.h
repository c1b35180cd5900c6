#pragma once
// Power spectrum of a block of samples (radix-2 FFT, zero-padded), for the recording measures.

#include <span>
#include <vector>

namespace tocko::synth {

struct PowerSpectrum {
    std::vector<double> power;  // bins 0 .. size/2
    double binHz = 0.0;
};

// The block is zero-padded to at least `minimumSize` and to a power of two.
PowerSpectrum powerSpectrum(std::span<const double> samples, double sampleRate, std::size_t minimumSize = 0);

}  // namespace tocko::synth
