#pragma once
// Reads a sound file with libsndfile and converts it to the engine's format: 44100 Hz,
// interleaved stereo float. A file may be read whole or in part (a key's slice of a recording of
// a whole board), from disk or from memory (a file inside an archive).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "audio/audio_types.h"

namespace tocko::audio {

// The part of a file from startMs to endMs, in milliseconds of the file's own time; no end: to
// the end of the file.
struct SoundRange {
    double startMs = 0.0;
    std::optional<double> endMs;
};

struct FrameSpan {
    std::int64_t first = 0;
    std::int64_t end = 0;  // one past the last frame
};

struct SoundFileInfo {
    std::int64_t frames = 0;
    int sampleRate = 0;
    // The frames of the range (times rounded to the nearest frame); none when the range has no
    // length, starts before 0 or reaches past the end.
    std::optional<FrameSpan> span(const SoundRange& range) const;
};

// Throws AudioError, naming the file and the reason, for a file that cannot be used and for a
// range that does not lie inside it. Only the range is decoded, so a short slice of a long file
// costs what the slice costs.
SoundData decodeSoundFile(const std::string& path, const SoundRange& range = {});
// The same for a file held in memory; `name` stands for it in errors.
SoundData decodeSoundBytes(std::string_view bytes, const std::string& name, const SoundRange& range = {});
// The length and rate of a file held in memory, without decoding it. Throws AudioError.
SoundFileInfo soundBytesInfo(std::string_view bytes, const std::string& name);
// The same for a file on disk: only its header is read.
SoundFileInfo soundFileInfo(const std::string& path);

}  // namespace tocko::audio
