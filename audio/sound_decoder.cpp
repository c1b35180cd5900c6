#include "audio/sound_decoder.h"

#include <memory>
#include <vector>

#include <sndfile.h>

#include "audio/channel_downmix.h"
#include "audio/resampler.h"

namespace tocko::audio {
namespace {

// Key and click sounds last well under a second; the bounds keep a hostile or broken file from
// exhausting memory.
constexpr double kMaxSeconds = 60.0;
constexpr sf_count_t kMaxSamples = sf_count_t{1} << 25;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;

struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

std::vector<int> channelPositions(SNDFILE* file, int channels) {
    std::vector<int> positions(channels);
    if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, positions.data(), int(positions.size() * sizeof(int))) ==
        SF_TRUE)
        return positions;
    return {};
}

}  // namespace

SoundData decodeSoundFile(const std::string& path) {
    const std::string prefix = "Could not decode \"" + path + "\": ";
    SF_INFO info{};
    std::unique_ptr<SNDFILE, FileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) throw AudioError(prefix + sf_strerror(nullptr));
    if (info.channels < 1) throw AudioError(prefix + "it has no channels.");
    if (info.samplerate < kMinRate || info.samplerate > kMaxRate)
        throw AudioError(prefix + "its sample rate of " + std::to_string(info.samplerate) + " Hz is not supported.");
    if (info.frames <= 0) throw AudioError(prefix + "it holds no audio.");
    if (double(info.frames) / info.samplerate > kMaxSeconds || info.frames > kMaxSamples / info.channels)
        throw AudioError(prefix + "it is too long for a key sound.");

    std::vector<float> samples(static_cast<std::size_t>(info.frames) * info.channels);
    const sf_count_t read = sf_readf_float(file.get(), samples.data(), info.frames);
    if (read <= 0) throw AudioError(prefix + "its audio data cannot be read.");
    samples.resize(static_cast<std::size_t>(read) * info.channels);
    std::vector<float> stereo = downmixToStereo(samples, info.channels, channelPositions(file.get(), info.channels));
    return SoundData{resampleStereo(stereo, info.samplerate, kSampleRate)};
}

}  // namespace tocko::audio
