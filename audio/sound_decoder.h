#pragma once
// Reads a sound file with libsndfile and converts it to the engine's format: 44100 Hz,
// interleaved stereo float.

#include <string>

#include "audio/audio_engine.h"

namespace tocko::audio {

// Throws AudioError, naming the file and the reason, for a file that cannot be used.
SoundData decodeSoundFile(const std::string& path);

}  // namespace tocko::audio
