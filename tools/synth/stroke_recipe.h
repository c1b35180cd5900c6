#pragma once
// What one recorded stroke is made of: the impacts that happen during it (click, bump, bottom-out,
// top-out, stabiliser rattle), each exciting the modes of the parts it hits, and how the finished
// recording is levelled and cut.

#include <cstdint>
#include <vector>

namespace tocko::synth {

struct Mode {
    double frequencyHz = 0.0;
    double decaySeconds = 0.0;  // time to fall by 60 dB
    double gain = 0.0;
};

// Broadband scrape and rattle of plastic parts rubbing at the moment of contact.
struct ContactNoise {
    double level = 0.0;
    double decaySeconds = 0.001;  // time constant of its exponential fall
    double centreHz = 3000.0;
    double q = 0.8;
};

struct Impact {
    double timeSeconds = 0.0;
    double strength = 1.0;
    // How long the parts stay in contact: a short contact is a hard, bright hit, a long one a
    // soft, muffled one (the force pulse's spectrum falls off above about 1.5 / contact time).
    double contactSeconds = 0.0002;
    std::vector<Mode> modes;
    ContactNoise noise;
};

struct StrokeRecipe {
    std::vector<Impact> impacts;
    double peakDbfs = -2.0;
    double minSeconds = 0.04;
    double maxSeconds = 0.25;
    std::uint64_t seed = 0;
};

}  // namespace tocko::synth
