#include "audio/audio_device.h"

#include <string>

#include "audio/audio_engine.h"
#include "audio/mixer.h"

namespace tocko::audio {

AudioDevice::AudioDevice(Mixer& mixer, int bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw AudioError(std::string("No audio output is available: ") + SDL_GetError());
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = &AudioDevice::fill;
    wanted.userdata = &mixer;
    SDL_AudioSpec granted{};
    // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, 0);
    if (device_ == 0) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw AudioError("Could not open the audio output: " + reason);
    }
    bufferFrames_ = granted.samples;
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    // Returns once the callback has finished for good, so the mixer may go after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL AudioDevice::fill(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->render(reinterpret_cast<float*>(stream), bytes / int(kChannels * sizeof(float)));
}

}  // namespace tocko::audio
