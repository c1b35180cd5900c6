#pragma once
// Writes sounds in the engine's format as 16-bit PCM WAV files, the format packs carry.

#include <string>

#include "audio/audio_types.h"

namespace tocko::audio {

// The bytes of a 44100 Hz stereo 16-bit WAV of the sound, each sample times gain and clipped.
std::string encodePcm16Wav(const SoundData& sound, float gain = 1.0f);

}  // namespace tocko::audio
