#pragma once
// Deterministic random numbers (splitmix64): the same seed gives the same recordings on every
// machine and standard library, which std::uniform_real_distribution does not promise.

#include <cstdint>
#include <string_view>

namespace tocko::synth {

class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    std::uint64_t state_;
};

// FNV-1a, to turn a pack id and a file name into a seed.
constexpr std::uint64_t seedFromText(std::string_view text, std::uint64_t hash = 0xCBF29CE484222325ull) {
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

}  // namespace tocko::synth
