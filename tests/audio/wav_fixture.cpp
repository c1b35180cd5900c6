#include "audio/wav_fixture.h"

#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

#include <sndfile.h>
#include <unistd.h>

namespace tocko::audio::test_support {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tocko-audio-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeWav(const std::filesystem::path& path, int subformat, int rate, int channels,
              const std::vector<float>& interleaved) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | subformat;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error(sf_strerror(nullptr));
    sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(interleaved.size() / channels));
    sf_close(file);
}

std::vector<float> sine(double frequency, double amplitude, int rate, int frames) {
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate));
    return samples;
}

std::vector<float> interleave(const std::vector<std::vector<float>>& channels) {
    std::vector<float> out;
    for (std::size_t frame = 0; frame < channels.front().size(); ++frame)
        for (const auto& channel : channels) out.push_back(channel[frame]);
    return out;
}

SoundData stereoSound(const std::vector<float>& mono) { return SoundData{interleave({mono, mono})}; }

SoundData constantSound(float value, int frames) { return stereoSound(std::vector<float>(frames, value)); }

SoundData noiseSound(float amplitude, int frames, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> draw(-amplitude, amplitude);
    std::vector<float> mono(frames);
    for (float& sample : mono) sample = draw(random);
    return stereoSound(mono);
}

}  // namespace tocko::audio::test_support
