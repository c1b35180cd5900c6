#pragma once
// Writes mono 16-bit PCM WAV files.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tocko::synth {

// Throws std::runtime_error naming the file and libsndfile's reason when it cannot be written.
void writePcm16Wav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace tocko::synth
