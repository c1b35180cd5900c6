#pragma once
// The measures the listening review and the asset tests read from a recording.

#include <filesystem>
#include <vector>

namespace tocko::synth {

struct RecordingMeasures {
    int sampleRate = 0;
    int channels = 0;
    bool pcm16 = false;  // a 16-bit PCM WAV
    double durationMs = 0.0;
    double peakDbfs = 0.0;
    double rms = 0.0;  // of full scale, over the whole file
    double mean = 0.0;  // of full scale: the DC offset
    double centroidHz = 0.0;  // magnitude-weighted, over the whole file
    double highShareFirst5Ms = 0.0;  // share of the first 5 ms' energy above 2 kHz
    double lastSample = 0.0;  // of full scale
    double tailPeakDbfs = 0.0;  // peak of the last 2 ms
};

// Measures samples already decoded to mono, full scale = 1.
RecordingMeasures measureSamples(const std::vector<double>& samples, int sampleRate);

// Decodes the file with libsndfile (channels averaged) and measures it. Throws std::runtime_error
// naming the file and the reason when it cannot be decoded.
RecordingMeasures measureRecording(const std::filesystem::path& path);

}  // namespace tocko::synth
