#pragma once
// The audio engine: short in-memory sounds mixed into one stereo stream at 44100 Hz, each play a
// voice with its own gain, pan and speed, then the global effects in the order they were
// activated. Output goes to an SDL2 device (which the owner may move to another device while
// it plays), or, with no device, is pulled block by block with render() (tests, benchmarks).
//
// Threads: every member function is called from one owning thread (the GUI thread), except
// decodeFile() and prepareSound(), which are pure and may run anywhere. The mixer runs on the audio thread and is
// reached only through a lock-free command queue; it never allocates, frees, locks or does I/O.

#include "audio/audio_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tocko::audio {

class SampleBuffer;
class AudioDevice;
class Mixer;

// What opening a device for a running engine needs; the open itself may block, so it happens
// wherever the owner likes (AudioDevice(*request.mixer, request.bufferFrames, name,
// request.generation, true)).
struct DeviceRequest {
    Mixer* mixer;
    int bufferFrames;
    std::uint32_t generation;
};

// A sound ready for the mixer, not yet owned by an engine (see AudioEngine::prepareSound).
class PreparedSound {
public:
    explicit PreparedSound(std::unique_ptr<SampleBuffer> buffer);
    PreparedSound(PreparedSound&&) noexcept;
    PreparedSound& operator=(PreparedSound&&) noexcept;
    ~PreparedSound();

private:
    friend class AudioEngine;
    std::unique_ptr<SampleBuffer> buffer_;
};

class AudioEngine {
public:
    // dataRoot: the folder that asset keys such as "assets/pack/alpha_down.wav" are relative to.
    explicit AudioEngine(std::string dataRoot);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Opens the default output device (44100 Hz, stereo, float32) with this buffer size.
    // Throws AudioError when no device opens, when the engine already runs, or for a buffer
    // size outside 16..8192 frames.
    void init(int bufferFrames);
    // Starts the mixer with no device: the owner pulls audio with render().
    void initOffline(int bufferFrames);
    // Starts the mixer for a device that the owner opens afterwards, off its own thread, in
    // steps: deviceRequest() -> open it paused anywhere -> handOver() and detachDevice() -> close
    // the old device (once it has played the hand-over, see Mixer::generation) -> start the new
    // one -> attachDevice(). Plays meanwhile wait in the mixer's queue for the new device; a
    // voice that waited longer than Mixer::kStaleStartNs is dropped there.
    void initForDevice(int bufferFrames);
    DeviceRequest deviceRequest();
    // Posts the hand-over to the device opened for `generation`: voices sounding now fade out,
    // later ones start on that device.
    void handOver(std::uint32_t generation);
    // Gives up the open device (the caller closes it, off its own thread); null when none.
    std::unique_ptr<AudioDevice> detachDevice();
    void attachDevice(std::unique_ptr<AudioDevice> device);
    // Null while a hand-over is under way or no device is open.
    const AudioDevice* device() const;
    AudioDevice* device();
    bool isRunning() const;
    int bufferFrames() const;

    // At most this many voices are audible at once (1..64); the oldest are stolen beyond it.
    // Throws AudioError for a count outside 1..64. Kept until deinit(), also when set before init.
    void setMaxActiveVoiceCount(int count);

    // Filters run on the mix in the order of activation. Activating one twice does nothing.
    // Throws AudioError when the engine is not running; deinit() deactivates every filter.
    void activateFilter(Filter filter);
    // Throws AudioError (and changes nothing) for an unknown number, a value outside the range
    // of filterParameters(filter), or a filter that is not active. Changes are smoothed.
    void setFilterParameter(Filter filter, int number, float value);
    // The value last set (or the initial one); for tests and the settings page.
    float filterParameter(Filter filter, int number) const;

    // Any PCM or float WAV (or other format libsndfile reads), mono, stereo or more channels,
    // at any rate. Throws AudioError with a readable message when the file cannot be decoded.
    static SoundData decodeFile(const std::string& path);

    // Lays decoded data out for the mixer: the costly part of adding a long sound, so a loader
    // does it on its worker next to decodeFile and hands the result to addSound.
    static PreparedSound prepareSound(const SoundData& data);
    // Takes ownership of the sound and gives it a handle.
    SoundHandle addSound(PreparedSound sound);
    // prepareSound + addSound, on the owning thread.
    SoundHandle addSound(SoundData data);
    // decodeFile + addSound. Throws AudioError.
    SoundHandle loadFile(const std::string& path);
    // Loads dataRoot + "/" + key. Throws AudioError, also for a key that is absolute or climbs
    // out of dataRoot with "..".
    SoundHandle loadAsset(const std::string& key);

    // Starts a voice at once. A released or unknown sound handle, or an engine that is not
    // running, gives 0 and plays nothing. volume is the gain (linear), pan -1..1 (constant
    // power), speed the relative playback speed (pitch follows). tag is reported back with the
    // time the voice was first mixed, when mix timestamps are enabled.
    VoiceHandle play(SoundHandle sound, float volume, float pan, float speed = 1.0f,
                     std::uint64_t tag = 0);
    // Speed and pitch change together; 1.0 is normal. Harmless for a finished voice.
    void setRelativePlaySpeed(VoiceHandle voice, float speed);

    // Every voice sounding now fades out over the 4 ms fade; the sounds stay loaded. Harmless
    // when the engine is not running.
    void fadeOutAllVoices();
    // Releases one sound; its voices stop. Returns false for an unknown or released handle.
    bool disposeSound(SoundHandle sound);
    void disposeAll();
    // Stops the device (if any) and frees everything; the engine may be initialised again.
    void deinit();

    // Offline only: mixes the next `frames` frames into out (interleaved stereo). Throws
    // AudioError unless the engine was started with initOffline().
    void render(float* out, int frames);

    // Latency probe: when enabled, the mixer notes (tag, steady-clock nanoseconds) of the block
    // that first mixed each tagged voice; the owner collects them here.
    using MixStamp = audio::MixStamp;
    void enableMixStamps(bool enabled);
    std::vector<MixStamp> takeMixStamps();
    // The settings page's figure: while the meter is on, the delays from asking for a voice to the
    // block that first mixed it are kept for the last kMeteredVoices voices, and this gives their
    // median in milliseconds (none before the first). Independent of the probe's stamps above,
    // which it never takes from.
    static constexpr int kMeteredVoices = 32;
    void enableMixDelayMeter(bool enabled);
    // The device's mix sleeps: nothing has played for a while (Mixer::sleepWhileResting).
    bool outputAsleep() const;
    std::optional<double> recentMixDelayMs();

    // Number of voices currently sounding (for tests and the voice-limit check).
    int activeVoiceCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tocko::audio
