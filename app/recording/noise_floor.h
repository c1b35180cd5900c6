#pragma once
// The room's noise as the cutter sees it: the level of the high-passed signal where nothing is
// struck, so mains hum and desk rumble below the strokes' band do not count.

#include <span>
#include <vector>

namespace tocko::recording {

struct NoiseFloor {
    double rms = 0.0;  // of the high-passed signal, full scale 1

    double dbfs() const;
    // Too loud to find quiet strokes in: a fan or a voice near the microphone.
    bool tooLoud() const;
};

// The keyboard's band: everything below is removed before strokes are looked for.
inline constexpr double kStrokeBandLowHz = 400.0;

// The signal with the hum and rumble below the strokes' band removed (fourth-order high-pass).
std::vector<double> highPassed(std::span<const float> mono, int sampleRate);

// The noise of a stretch of recording: the level of its quieter 10 ms blocks (the 20th
// percentile), so a few strokes in the stretch do not raise it.
NoiseFloor measureNoiseFloor(std::span<const float> mono, int sampleRate);

}  // namespace tocko::recording
