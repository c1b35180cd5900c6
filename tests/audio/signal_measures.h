#pragma once
// Measurements on rendered interleaved stereo.

#include <chrono>
#include <string>
#include <vector>

#include "audio/audio_engine.h"

namespace tocko::audio::test_support {

enum Side { kLeft = 0, kRight = 1 };

// Renders `frames` frames from an offline engine in blocks of its buffer size.
std::vector<float> renderFrames(AudioEngine& engine, int frames);

std::vector<float> channel(const std::vector<float>& interleaved, Side side);
double energy(const std::vector<float>& mono);
float peak(const std::vector<float>& interleaved);
// Power of one frequency (Goertzel) over the whole signal.
double powerAt(const std::vector<float>& mono, double frequency);
// Index of the first frame where either side exceeds the threshold, or -1.
long firstFrameAbove(const std::vector<float>& interleaved, float threshold);
// Number of frames from the first to the last one above the threshold.
long soundingFrames(const std::vector<float>& interleaved, float threshold);

// What SDL's disk driver has written to `path` so far: interleaved float32 stereo (empty if absent).
std::vector<float> diskOutput(const std::string& path);
// Frames the disk driver has written to `path` so far.
long diskFrames(const std::string& path);
// Waits until the disk driver has written at least `frames` frames; false after `limit`, which
// only a stalled device reaches (the driver writes in real time, however busy the machine is).
bool waitForDiskFrames(const std::string& path, long frames,
                       std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace tocko::audio::test_support
