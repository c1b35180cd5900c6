#pragma once
// The measures the listening review and the asset tests read from a recording. The impact and decay
// windows start at the onset: the first sample within 50 dB of the peak.

#include <filesystem>
#include <vector>

namespace tocko::synth {

struct RecordingMeasures {
    int sampleRate = 0;
    int channels = 0;
    bool pcm16 = false;  // a 16-bit PCM WAV
    double durationMs = 0.0;
    double onsetMs = 0.0;
    double peakDbfs = 0.0;
    double rms = 0.0;  // of full scale, over the whole file
    double mean = 0.0;  // of full scale: the DC offset
    double centroidHz = 0.0;  // magnitude-weighted, over the whole file
    // The impact: the first 10 ms after the onset.
    double impactCentroidHz = 0.0;
    double impactAbove2kHzDb = 0.0;  // energy share above 2 kHz, in dB (0 = all of it)
    double impactAbove6kHzDb = 0.0;
    // How far the strongest spectral line of the decay (20 to 80 ms after the onset) stands above
    // the median line, 50 Hz to 20 kHz: a struck bar rings far above its noise, a damped key does not.
    // 0 when less than 10 ms of decay is left.
    double decayTonalityDb = 0.0;
    // The frequency of that strongest line: which part rings on. 0 as for the tonality.
    double decayLineHz = 0.0;
    // The decay's centroid, 20 to 80 ms after the onset: below the impact's where the higher modes
    // die first. 0 when less than 10 ms of decay is left.
    double decayCentroidHz = 0.0;
    int transientsFirst15Ms = 0;  // separate contact events the ear can pick out
    // How long after the onset the sound stays within 65 dB of its peak: the faint tail of the case
    // and the desk reaches about 100 ms on a real board.
    double tailMs = 0.0;
    // The loudest the sound is from 50 ms after the onset on, in dB against its peak: what is left
    // of a key when the next one lands in fast typing. 0 when the recording ends sooner.
    double lateLevelDb = 0.0;
    double lastSample = 0.0;  // of full scale
    double tailPeakDbfs = 0.0;  // peak of the last 2 ms
};

// Measures samples already decoded to mono, full scale = 1.
RecordingMeasures measureSamples(const std::vector<double>& samples, int sampleRate);

// Decodes the file with libsndfile (channels averaged) and measures it. Throws std::runtime_error
// naming the file and the reason when it cannot be decoded.
RecordingMeasures measureRecording(const std::filesystem::path& path);

}  // namespace tocko::synth
