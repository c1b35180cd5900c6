#include "tools/synth/wav_writer.h"

#include <sndfile.h>

#include <memory>
#include <stdexcept>

namespace tocko::synth {

void writePcm16Wav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const std::unique_ptr<SNDFILE, decltype(&sf_close)> file(sf_open(path.c_str(), SFM_WRITE, &info), &sf_close);
    if (!file) throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
    const auto count = static_cast<sf_count_t>(samples.size());
    if (sf_write_short(file.get(), samples.data(), count) != count) {
        throw std::runtime_error(path.string() + ": " + sf_strerror(file.get()));
    }
}

}  // namespace tocko::synth
