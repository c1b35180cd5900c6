#pragma once
// One SDL2 output device: 44100 Hz, stereo, float32, pulling from a mixer on SDL's audio thread.
// Open while the object lives. Opening and closing may wait for the sound server, so the
// program does both off the key path (see OutputFollower); the callback itself only reads
// atomics and renders, or, once the mix has rested a while, sleeps until the mixer is given
// something to do (Mixer::sleepWhileResting).

#include <SDL.h>

#include "audio/sound_server_probe.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tocko::audio {

class Mixer;
struct DeviceSlot;

class AudioDevice {
public:
    // Opens the output called `name` (empty: the system default, which the sound server moves
    // as its default changes). The device renders the mixer for `generation` (see
    // Mixer::render). A device opened paused stays silent until start(). Throws AudioError
    // with SDL's reason when it does not open.
    //
    // On a PulseAudio server (or PipeWire's Pulse service) SDL pins a stream opened on a named
    // output there, so losing that output kills the stream and a new one starts late. So there
    // the device opens on the default and the server moves the stream to `name`
    // (movedOnServer()); when `name` is not there it stays on the default and name() is empty.
    //
    // serverLatencyMs: on a PulseAudio server, the latency asked for the stream (its buffer and the
    // sink's together); 0 leaves SDL's own request of one buffer.
    AudioDevice(Mixer& mixer, int bufferFrames, const std::string& name = {}, std::uint32_t generation = 0,
                bool paused = false, int serverLatencyMs = 0);
    // Returns once the callback has finished for good, so the mixer may be handed on after this.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void start();
    // The buffer size the device granted.
    int bufferFrames() const { return bufferFrames_; }
    // The output it plays on ("" the system default).
    const std::string& name() const { return name_; }
    // Its stream lives on a sound server that moves it between outputs: moveTo() chooses the
    // output without opening another device, and the server moves it to its default by itself
    // when the output goes away.
    bool movedOnServer() const { return serverStream_.has_value(); }
    // The latency asked of the server (0: SDL's own request).
    int serverLatencyMs() const { return serverLatencyMs_; }
    // Asks the server to move the stream to the output called `name` ("" the default), waiting
    // a bounded time; false when it was not moved. Blocking like opening: off the key path.
    // Changes nothing here: the owner calls playsOn() once it knows where the stream is.
    bool moveTo(const std::string& name) const;
    void playsOn(std::string name) { name_ = std::move(name); }
    // What the sound server adds behind this device (its stream's buffer and the sink), as the
    // server reports it; none when it plays on no server. Blocking like opening.
    std::optional<PulseStreamLatency> serverLatency() const;
    std::uint32_t generation() const;
    SDL_AudioDeviceID id() const { return device_; }
    // SDL reported the device gone (unplugged, its sink removed, the sound server died). It
    // no longer pulls the mixer, so nothing more is lost into it.
    bool lost() const;
    // Gaps between blocks, since the device opened, longer than the output can bridge (a period
    // beyond what it holds): each one a dropout the listener may hear. A lower bound: shorter
    // stalls may run a server dry too. Not counted across the mix's sleeps, where the output
    // runs dry on purpose.
    std::uint32_t underruns() const;
    // SDL's audio last started on a PulseAudio server (or PipeWire's Pulse service).
    static bool onSoundServer();

    // The names of the outputs SDL lists now, in its order. Blocking like opening.
    static std::vector<std::string> outputNames();
    // From SDL's event watcher, on whichever thread reported it: the open device with this id
    // is gone. Lock-free; unknown ids are ignored.
    static void noteRemoved(SDL_AudioDeviceID id);

private:
    static void SDLCALL fill(void* slot, Uint8* stream, int bytes);
    void placeOnServer();

    DeviceSlot* slot_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    int bufferFrames_ = 0;
    int serverLatencyMs_ = 0;
    std::string name_;
    std::optional<std::uint32_t> serverStream_;
};

}  // namespace tocko::audio
