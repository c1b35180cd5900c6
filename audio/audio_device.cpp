#include "audio/audio_device.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "audio/audio_types.h"
#include "audio/mixer.h"
#include "audio/sdl_subsystems.h"
#include "audio/sound_server_probe.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace tocko::audio {

// What the callback and SDL's event watcher share. Slots are static and never freed, so a
// removal reported while a device is closing on another thread can never touch freed memory.
struct DeviceSlot {
    std::atomic<bool> inUse{false};
    std::atomic<SDL_AudioDeviceID> id{0};
    std::atomic<bool> lost{false};
    // Set before the device closes: its callback must not sleep, since SDL waits for it to return.
    std::atomic<bool> closing{false};
    // Gaps between blocks longer than the output holds: it certainly ran dry.
    std::atomic<std::uint32_t> underruns{0};
    // Written before the device opens, read by its callback only.
    Mixer* mixer = nullptr;
    std::uint32_t generation = 0;
    // The callback's own: when it last returned (0: not known, as at the start and after a sleep,
    // when the stream runs dry on purpose), and the longest gap the output bridges: a period
    // beyond what it holds (the server's latency, at least a period).
    std::int64_t lastBlockAtNs = 0;
    std::int64_t bridgesNs = 0;
};

namespace {

// A sleeping callback still returns this often, so that SDL, which holds the device's lock around
// it, notices a dead output and its own threads never wait on the lock for long.
constexpr int kSleepLimitMs = 500;

// Two devices are open at most (the old one and the one taking over); room to spare.
std::array<DeviceSlot, 8>& slots() {
    static std::array<DeviceSlot, 8> all;
    return all;
}

DeviceSlot* claimSlot() {
    for (DeviceSlot& slot : slots()) {
        bool expected = false;
        if (slot.inUse.compare_exchange_strong(expected, true)) return &slot;
    }
    throw AudioError("Too many audio outputs are open.");
}

// Whether SDL's audio last started on a PulseAudio server. Written under the subsystem lock.
std::atomic<bool> lastStartedOnPulse{false};

// Starts SDL's audio (counted, like SDL_InitSubSystem). SDL lists the outputs only when its
// audio starts, and on a PulseAudio server without a sink yet that listing would crash inside
// SDL. So while a server is there without an output, or while the server the program played on
// is gone (it may come back at any moment, sinkless at first), nothing starts: the caller sees
// no output for now and tries again later.
bool startSdlAudio() {
    const auto held = SdlSubsystems::hold();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        if (!driver || !*driver || std::strstr(driver, "pulse")) {
            const SoundServerState server = askPulseServer().state;
            if (server == SoundServerState::NotReady || (server == SoundServerState::Absent && lastStartedOnPulse)) {
                SDL_SetError("the sound server has no output yet");
                return false;
            }
        }
    }
    if (!SdlSubsystems::start(SDL_INIT_AUDIO, held)) return false;
    const char* current = SDL_GetCurrentAudioDriver();
    lastStartedOnPulse = current && std::strcmp(current, "pulseaudio") == 0;
    return true;
}

void stopSdlAudio() { SdlSubsystems::stop(SDL_INIT_AUDIO); }

// PULSE_LATENCY_MSEC for the scope of one open (none for 0), then as it was.
class ServerLatencyRequest {
public:
    explicit ServerLatencyRequest(int milliseconds) {
        if (milliseconds <= 0) return;
        const char* before = std::getenv(kVariable);
        previous_ = before ? std::optional<std::string>(before) : std::nullopt;
        setenv(kVariable, std::to_string(milliseconds).c_str(), 1);
        set_ = true;
    }
    ~ServerLatencyRequest() {
        if (!set_) return;
        if (previous_) {
            setenv(kVariable, previous_->c_str(), 1);
        } else {
            unsetenv(kVariable);
        }
    }
    ServerLatencyRequest(const ServerLatencyRequest&) = delete;
    ServerLatencyRequest& operator=(const ServerLatencyRequest&) = delete;

private:
    static constexpr const char* kVariable = "PULSE_LATENCY_MSEC";
    std::optional<std::string> previous_;
    bool set_ = false;
};

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void releaseSlot(DeviceSlot* slot) {
    slot->id.store(0);
    slot->underruns.store(0);
    slot->lastBlockAtNs = 0;
    slot->lost.store(false);
    slot->closing.store(false);
    slot->inUse.store(false);
}
}  // namespace

AudioDevice::AudioDevice(Mixer& mixer, int bufferFrames, const std::string& name, std::uint32_t generation,
                         bool paused, int serverLatencyMs)
    : slot_(claimSlot()), name_(name) {
    if (!startSdlAudio()) {
        releaseSlot(slot_);
        throw AudioError(std::string("No audio output is available: ") + SDL_GetError());
    }
    slot_->mixer = &mixer;
    slot_->generation = generation;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = &AudioDevice::fill;
    wanted.userdata = slot_;
    SDL_AudioSpec granted{};
    // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
    const bool onServer = lastStartedOnPulse;
    serverLatencyMs_ = onServer ? serverLatencyMs : 0;
    {
        // SDL asks a server for one buffer; the client library takes a larger request from the
        // environment while the stream connects. Set only for this open, under the lock every
        // other open of the program's takes too.
        const auto held = SdlSubsystems::hold();
        const ServerLatencyRequest request(serverLatencyMs_);
        device_ = SDL_OpenAudioDevice(name.empty() || onServer ? nullptr : name.c_str(), 0, &wanted, &granted, 0);
    }
    if (device_ == 0) {
        const std::string reason = SDL_GetError();
        releaseSlot(slot_);
        stopSdlAudio();
        throw AudioError("Could not open the audio output: " + reason);
    }
    slot_->id.store(device_);
    bufferFrames_ = granted.samples;
    const std::int64_t periodNs = std::int64_t(bufferFrames_) * 1'000'000'000 / kSampleRate;
    slot_->bridgesNs = periodNs + std::max(std::int64_t(serverLatencyMs_) * 1'000'000, periodNs);
    if (onServer) placeOnServer();
    if (!paused) start();
}

AudioDevice::~AudioDevice() {
    // Returns once the callback has finished for good, so the mixer may go after this.
    slot_->closing.store(true, std::memory_order_release);
    slot_->mixer->wakeSleeper();
    SDL_CloseAudioDevice(device_);
    releaseSlot(slot_);
    stopSdlAudio();
}

void AudioDevice::start() { SDL_PauseAudioDevice(device_, 0); }

// The stream SDL has just opened on the server's default goes where it was asked to. A stream the
// server has placed by an earlier choice it remembers is moved too: to the default when that is
// what was asked, or when the asked output is not there.
void AudioDevice::placeOnServer() {
    serverStream_ = newestOwnPulseStream();
    if (!serverStream_) {
        // Not found: it plays where the server put it, most likely the default; never moved.
        name_.clear();
        return;
    }
    if (!name_.empty() && moveTo(name_)) return;
    name_.clear();
    moveTo({});
}

bool AudioDevice::moveTo(const std::string& name) const { return serverStream_ && movePulseStream(*serverStream_, name); }

std::optional<PulseStreamLatency> AudioDevice::serverLatency() const {
    if (!serverStream_) return std::nullopt;
    return pulseStreamLatency(*serverStream_);
}

std::uint32_t AudioDevice::generation() const { return slot_->generation; }

bool AudioDevice::lost() const { return slot_->lost.load(std::memory_order_acquire); }

std::uint32_t AudioDevice::underruns() const { return slot_->underruns.load(std::memory_order_relaxed); }

bool AudioDevice::onSoundServer() { return lastStartedOnPulse.load(); }

std::vector<std::string> AudioDevice::outputNames() {
    std::vector<std::string> names;
    if (!startSdlAudio()) return names;
    if (lastStartedOnPulse) {
        // The server's own list: SDL's misses an output added while its audio was starting, and
        // on a server our stream reaches an output by a move, which needs only the server to have it.
        PulseServerReport server = askPulseServer();
        if (server.state == SoundServerState::Ready) {
            stopSdlAudio();
            return std::move(server.outputs);
        }
    }
    const int count = SDL_GetNumAudioDevices(0);
    for (int index = 0; index < count; ++index) {
        if (const char* name = SDL_GetAudioDeviceName(index, 0)) names.emplace_back(name);
    }
    stopSdlAudio();
    return names;
}

void AudioDevice::noteRemoved(SDL_AudioDeviceID id) {
    if (id == 0) return;
    for (DeviceSlot& slot : slots()) {
        if (slot.id.load(std::memory_order_acquire) == id) slot.lost.store(true, std::memory_order_release);
    }
}

void SDLCALL AudioDevice::fill(void* slot, Uint8* stream, int bytes) {
    auto* own = static_cast<DeviceSlot*>(slot);
    float* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / int(kChannels * sizeof(float));
    // SDL keeps calling a device it has given up on; the mix waits for the next device instead.
    if (own->lost.load(std::memory_order_acquire)) {
        std::fill(out, out + 2 * frames, 0.0f);
        return;
    }
    // Asleep while nothing plays: an idle output costs no wake-ups. A play ends the sleep, and
    // this same call mixes it.
    if (own->mixer->sleepWhileResting(own->closing, kSleepLimitMs)) own->lastBlockAtNs = 0;
    own->mixer->render(out, frames, own->generation);
    // SDL hands the block on as this returns, in pieces as the output asks for them, so blocks
    // come unevenly; only a gap longer than the output can bridge is sure to have emptied it.
    const std::int64_t now = steadyNs();
    if (own->lastBlockAtNs != 0 && now - own->lastBlockAtNs > own->bridgesNs)
        own->underruns.store(own->underruns.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    own->lastBlockAtNs = now;
}

}  // namespace tocko::audio
