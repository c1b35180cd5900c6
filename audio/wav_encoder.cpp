#include "audio/wav_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tocko::audio {

namespace {

void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string encodePcm16Wav(const SoundData& sound, float gain) {
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, kChannels, 2);
    put(out, kSampleRate, 4);
    put(out, kSampleRate * kChannels * 2, 4);
    put(out, kChannels * 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, dataBytes, 4);
    for (const float sample : sound.samples) {
        const float scaled = std::clamp(sample * gain, -1.0f, 1.0f) * 32767.0f;
        put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(scaled))), 2);
    }
    return out;
}

}  // namespace tocko::audio
