#pragma once
// What one recorded stroke is made of: the contact events that happen during it (touch, bump,
// click, bottom-out, top-out, stabiliser rattle), each a force pulse exciting the modes of the parts
// it hits and radiating a burst of contact noise; the room the stroke was recorded in; the desk's
// faint tail; and how the finished recording is levelled and cut.

#include <cstdint>
#include <vector>

namespace tocko::synth {

struct Mode {
    double frequencyHz = 0.0;
    double decaySeconds = 0.0;  // time to fall by 60 dB
    double gain = 0.0;
};

// The broadband crack of two surfaces meeting, radiated directly rather than through a mode.
struct ContactNoise {
    double level = 0.0;
    double decaySeconds = 0.0005;  // time constant of its exponential fall
    double lowCutHz = 1000.0;      // gentle first-order edges: the burst stays broadband
    double highCutHz = 12000.0;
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

// The diffuse tail of a small, damped room: noise that follows the stroke's energy, its peak
// relative to the stroke's.
struct Room {
    double level = 0.0;
    double decaySeconds = 0.05;  // time to fall by 60 dB
    double highCutHz = 5000.0;
};

// The case and the desk it stands on, set going by the stroke: a low rumble that rings on far
// below the stroke, long after the stroke itself has died away.
struct DeskTail {
    double level = 0.0;  // its peak relative to the stroke's; 0 for none
    double startSeconds = 0.0;
    double decaySeconds = 0.25;  // time to fall by 60 dB
    double highCutHz = 500.0;
};

struct StrokeRecipe {
    std::vector<Impact> impacts;
    Room room;
    DeskTail tail;
    double peakDbfs = -2.0;
    // The recording ends where the sound has fallen this far below its peak (within the bounds).
    double cutBelowPeakDb = 54.0;
    double minSeconds = 0.04;
    double maxSeconds = 0.25;
    std::uint64_t seed = 0;
};

}  // namespace tocko::synth
