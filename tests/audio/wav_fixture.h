#pragma once
// Builds sound files and in-memory sounds for the audio tests.

#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_engine.h"

namespace tocko::audio::test_support {

// A folder removed with the fixture.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes interleaved samples (channels per frame) as a WAV of the given libsndfile subformat.
void writeWav(const std::filesystem::path& path, int subformat, int rate, int channels,
              const std::vector<float>& interleaved);

std::vector<float> sine(double frequency, double amplitude, int rate, int frames);

// Interleaves mono channels of equal length.
std::vector<float> interleave(const std::vector<std::vector<float>>& channels);

// An in-memory stereo sound: the same samples on both sides.
SoundData stereoSound(const std::vector<float>& mono);
SoundData constantSound(float value, int frames);
// Reproducible white noise within -amplitude..amplitude.
SoundData noiseSound(float amplitude, int frames, unsigned seed = 1);

}  // namespace tocko::audio::test_support
