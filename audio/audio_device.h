#pragma once
// The default output device through SDL2: 44100 Hz, stereo, float32, pulling from a mixer on
// SDL's audio thread. Open while the object lives.

#include <SDL.h>

namespace tocko::audio {

class Mixer;

class AudioDevice {
public:
    // Throws AudioError with SDL's reason when no device opens.
    AudioDevice(Mixer& mixer, int bufferFrames);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The buffer size the device granted.
    int bufferFrames() const { return bufferFrames_; }

private:
    static void SDLCALL fill(void* mixer, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    int bufferFrames_ = 0;
};

}  // namespace tocko::audio
