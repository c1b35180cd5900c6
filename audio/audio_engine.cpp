#include "audio/audio_engine.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "audio/audio_device.h"
#include "audio/filter_parameters.h"
#include "audio/mixer.h"
#include "audio/sample_buffer.h"
#include "audio/sound_decoder.h"

namespace tocko::audio {
namespace {

constexpr int kMinBufferFrames = 16;
constexpr int kMaxBufferFrames = 8192;
// Far beyond what pitch variation asks for; keeps a voice from stalling or racing through memory.
constexpr float kMinSpeed = 1.0f / 16.0f;
constexpr float kMaxSpeed = 16.0f;

float playableSpeed(float speed) { return std::isfinite(speed) ? std::clamp(speed, kMinSpeed, kMaxSpeed) : 1.0f; }

// Asset keys name files below the data root; a key that climbs out of it or is absolute is refused.
bool isContainedAssetKey(const std::string& key) {
    if (key.empty() || key.front() == '/' || key.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= key.size()) {
        const std::size_t end = std::min(key.find('/', start), key.size());
        if (key.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

struct AudioEngine::Impl {
    struct RetiringSound {
        std::uint64_t releasedBy;  // sequence number of the ReleaseSound command
        std::unique_ptr<SampleBuffer> buffer;
    };

    std::string dataRoot;
    // The device is declared after the mixer so that it closes (ending the callbacks) first.
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<AudioDevice> device;
    int bufferFrames = 0;
    std::unordered_map<SoundHandle, std::unique_ptr<SampleBuffer>> sounds;
    std::vector<RetiringSound> retiring;
    SoundHandle lastSound = 0;
    VoiceHandle lastVoice = 0;
    int voiceLimit = VoicePool::kMaxVoices;
    std::vector<Filter> activeFilters;
    std::map<std::pair<Filter, int>, float> parameterValues;
    bool probeStamps = false;
    bool meterStamps = false;
    bool stampsEnabled() const { return probeStamps || meterStamps; }
    // The meter's ring of the latest delays, in milliseconds.
    std::array<double, kMeteredVoices> delays{};
    std::size_t delayCount = 0;
    void meter(const MixStamp& stamp) {
        if (!meterStamps || stamp.postedAtNs == 0) return;
        delays[delayCount++ % delays.size()] = double(stamp.mixedAtNs - stamp.postedAtNs) / 1e6;
    }
    bool offline = false;
    std::uint32_t lastGeneration = 0;

    bool running() const { return mixer != nullptr; }

    void start(int frames) {
        if (running()) throw AudioError("The audio engine is already running.");
        if (frames < kMinBufferFrames || frames > kMaxBufferFrames)
            throw AudioError("A buffer of " + std::to_string(frames) + " frames is not supported.");
        mixer = std::make_unique<Mixer>();
        bufferFrames = frames;
        offline = false;
        lastGeneration = 0;
        mixer->post({.kind = MixerCommand::Kind::SetVoiceLimit, .number = voiceLimit});
    }

    void stop() {
        device.reset();
        mixer.reset();
        bufferFrames = 0;
        sounds.clear();
        retiring.clear();
        activeFilters.clear();
        parameterValues.clear();
        voiceLimit = VoicePool::kMaxVoices;
    }

    // Frees the buffers the audio thread has let go of.
    void collectReleased() {
        if (!mixer) return;
        const std::uint64_t completed = mixer->completedCommands();
        std::erase_if(retiring, [completed](const RetiringSound& sound) { return sound.releasedBy <= completed; });
    }

    void release(std::unique_ptr<SampleBuffer> buffer) {
        if (!mixer) return;  // no audio thread: nobody else can be reading it
        const std::uint64_t sequence = mixer->post({.kind = MixerCommand::Kind::ReleaseSound, .sound = buffer.get()});
        retiring.push_back({sequence, std::move(buffer)});
    }

    bool isActive(Filter filter) const {
        return std::find(activeFilters.begin(), activeFilters.end(), filter) != activeFilters.end();
    }

    template <typename Handle>
    static Handle next(Handle& last) {
        if (++last == 0) ++last;
        return last;
    }
};

AudioEngine::AudioEngine(std::string dataRoot) : impl_(std::make_unique<Impl>()) {
    impl_->dataRoot = std::move(dataRoot);
}

AudioEngine::~AudioEngine() { impl_->stop(); }

void AudioEngine::init(int bufferFrames) {
    impl_->start(bufferFrames);
    try {
        const DeviceRequest request = deviceRequest();
        impl_->mixer->post({.kind = MixerCommand::Kind::HandOver, .number = int(request.generation)});
        impl_->device = std::make_unique<AudioDevice>(*impl_->mixer, bufferFrames, std::string(), request.generation);
    } catch (...) {
        impl_->mixer.reset();
        impl_->bufferFrames = 0;
        throw;
    }
    impl_->bufferFrames = impl_->device->bufferFrames();
}

void AudioEngine::initOffline(int bufferFrames) {
    impl_->start(bufferFrames);
    impl_->offline = true;
}

void AudioEngine::initForDevice(int bufferFrames) { impl_->start(bufferFrames); }

DeviceRequest AudioEngine::deviceRequest() {
    if (!impl_->running() || impl_->offline) throw AudioError("The audio engine is not running for a device.");
    return {impl_->mixer.get(), impl_->bufferFrames, ++impl_->lastGeneration};
}

void AudioEngine::handOver(std::uint32_t generation) {
    if (!impl_->running() || impl_->offline) throw AudioError("The audio engine is not running for a device.");
    impl_->mixer->post({.kind = MixerCommand::Kind::HandOver, .number = int(generation)});
}

std::unique_ptr<AudioDevice> AudioEngine::detachDevice() { return std::move(impl_->device); }

void AudioEngine::attachDevice(std::unique_ptr<AudioDevice> device) {
    if (!impl_->running() || impl_->offline) throw AudioError("The audio engine is not running for a device.");
    impl_->device = std::move(device);
    if (impl_->device) impl_->bufferFrames = impl_->device->bufferFrames();
}

const AudioDevice* AudioEngine::device() const { return impl_->device.get(); }

AudioDevice* AudioEngine::device() { return impl_->device.get(); }

bool AudioEngine::isRunning() const { return impl_->running(); }

int AudioEngine::bufferFrames() const { return impl_->bufferFrames; }

void AudioEngine::setMaxActiveVoiceCount(int count) {
    if (count < 1 || count > VoicePool::kMaxVoices)
        throw AudioError("The voice limit must lie within 1 and " + std::to_string(VoicePool::kMaxVoices) + ".");
    impl_->voiceLimit = count;
    if (impl_->running()) impl_->mixer->post({.kind = MixerCommand::Kind::SetVoiceLimit, .number = count});
}

void AudioEngine::fadeOutAllVoices() {
    if (impl_->running()) impl_->mixer->post({.kind = MixerCommand::Kind::FadeOutAll});
}

void AudioEngine::activateFilter(Filter filter) {
    if (!impl_->running()) throw AudioError("The audio engine is not running.");
    if (impl_->isActive(filter)) return;
    impl_->activeFilters.push_back(filter);
    impl_->mixer->post({.kind = MixerCommand::Kind::ActivateFilter, .filter = filter});
}

void AudioEngine::setFilterParameter(Filter filter, int number, float value) {
    if (!impl_->running() || !impl_->isActive(filter))
        throw AudioError(std::string("The ") + filterName(filter) + " is not active.");
    checkFilterParameter(filter, number, value);
    impl_->parameterValues[{filter, number}] = value;
    impl_->mixer->post(
        {.kind = MixerCommand::Kind::SetFilterParameter, .filter = filter, .number = number, .value = value});
}

float AudioEngine::filterParameter(Filter filter, int number) const {
    const ParameterInfo* info = findFilterParameter(filter, number);
    if (!info)
        throw AudioError(std::string("The ") + filterName(filter) + " has no parameter " + std::to_string(number) + ".");
    const auto found = impl_->parameterValues.find({filter, number});
    return found == impl_->parameterValues.end() ? info->initial : found->second;
}

SoundData AudioEngine::decodeFile(const std::string& path) { return decodeSoundFile(path); }

PreparedSound::PreparedSound(std::unique_ptr<SampleBuffer> buffer) : buffer_(std::move(buffer)) {}
PreparedSound::PreparedSound(PreparedSound&&) noexcept = default;
PreparedSound& PreparedSound::operator=(PreparedSound&&) noexcept = default;
PreparedSound::~PreparedSound() = default;

PreparedSound AudioEngine::prepareSound(const SoundData& data) {
    return PreparedSound(std::make_unique<SampleBuffer>(data));
}

SoundHandle AudioEngine::addSound(PreparedSound sound) {
    impl_->collectReleased();
    const SoundHandle handle = Impl::next(impl_->lastSound);
    impl_->sounds.emplace(handle, std::move(sound.buffer_));
    return handle;
}

SoundHandle AudioEngine::addSound(SoundData data) { return addSound(prepareSound(data)); }

SoundHandle AudioEngine::loadFile(const std::string& path) { return addSound(decodeFile(path)); }

SoundHandle AudioEngine::loadAsset(const std::string& key) {
    if (!isContainedAssetKey(key)) throw AudioError("\"" + key + "\" is not an asset key.");
    return loadFile(impl_->dataRoot + "/" + key);
}

VoiceHandle AudioEngine::play(SoundHandle sound, float volume, float pan, float speed, std::uint64_t tag) {
    impl_->collectReleased();
    if (!impl_->running()) return 0;
    const auto found = impl_->sounds.find(sound);
    if (found == impl_->sounds.end()) return 0;

    const float gain = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
    const float position = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Constant power: the angle runs from 0 (left) to a quarter turn (right).
    const float angle = (position + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    const VoiceHandle voice = Impl::next(impl_->lastVoice);
    impl_->mixer->post({.kind = MixerCommand::Kind::StartVoice,
                        .voice = voice,
                        .sound = found->second.get(),
                        .value = playableSpeed(speed),
                        .leftGain = gain * std::cos(angle),
                        .rightGain = gain * std::sin(angle),
                        .tag = impl_->stampsEnabled() ? tag : 0});
    return voice;
}

void AudioEngine::setRelativePlaySpeed(VoiceHandle voice, float speed) {
    if (!impl_->running() || voice == 0) return;
    impl_->mixer->post({.kind = MixerCommand::Kind::SetVoiceSpeed, .voice = voice, .value = playableSpeed(speed)});
}

bool AudioEngine::disposeSound(SoundHandle sound) {
    impl_->collectReleased();
    const auto found = impl_->sounds.find(sound);
    if (found == impl_->sounds.end()) return false;
    std::unique_ptr<SampleBuffer> buffer = std::move(found->second);
    impl_->sounds.erase(found);
    impl_->release(std::move(buffer));
    return true;
}

void AudioEngine::disposeAll() {
    impl_->collectReleased();
    for (auto& [handle, buffer] : impl_->sounds) impl_->release(std::move(buffer));
    impl_->sounds.clear();
}

void AudioEngine::deinit() { impl_->stop(); }

void AudioEngine::render(float* out, int frames) {
    if (!impl_->running() || !impl_->offline) throw AudioError("Only an engine started with initOffline() renders.");
    if (frames <= 0) return;
    impl_->mixer->render(out, frames);
    impl_->collectReleased();
}

void AudioEngine::enableMixStamps(bool enabled) { impl_->probeStamps = enabled; }

std::vector<AudioEngine::MixStamp> AudioEngine::takeMixStamps() {
    std::vector<MixStamp> stamps;
    if (!impl_->running()) return stamps;
    MixStamp stamp{};
    while (impl_->mixer->stamps().try_dequeue(stamp)) {
        impl_->meter(stamp);
        if (impl_->probeStamps) stamps.push_back(stamp);
    }
    return stamps;
}

bool AudioEngine::outputAsleep() const { return impl_->running() && impl_->mixer->asleep(); }

void AudioEngine::enableMixDelayMeter(bool enabled) {
    impl_->meterStamps = enabled;
    if (!enabled) impl_->delayCount = 0;
}

std::optional<double> AudioEngine::recentMixDelayMs() {
    // The probe takes the stamps itself and the meter sees them there; otherwise they are taken here.
    if (!impl_->probeStamps) takeMixStamps();
    const std::size_t count = std::min(impl_->delayCount, impl_->delays.size());
    if (count == 0) return std::nullopt;
    std::array<double, kMeteredVoices> sorted = impl_->delays;
    std::sort(sorted.begin(), sorted.begin() + std::ptrdiff_t(count));
    return sorted[count / 2];
}

int AudioEngine::activeVoiceCount() const { return impl_->running() ? impl_->mixer->activeVoiceCount() : 0; }

}  // namespace tocko::audio
