#include "app/recording/sdl_capture.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace tocko::recording {

namespace {

constexpr int kRate = 44100;
// Eight seconds: the GUI thread drains every few tens of milliseconds, and a stall of a few
// seconds loses nothing.
constexpr std::uint64_t kRingFrames = std::uint64_t(kRate) * 8;

std::int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SdlCapture::SdlCapture() : ring_(new float[kRingFrames]) {}

SdlCapture::~SdlCapture() { stop(); }

QStringList SdlCapture::deviceNames() {
    QStringList names;
    const bool own = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (own && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) names << QString::fromUtf8(name);
    }
    if (own) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

bool SdlCapture::start(const QString& device) {
    stop();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = QString::fromUtf8(SDL_GetError());
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlCapture::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    const QByteArray name = device.toUtf8();
    written_ = 0;
    read_ = 0;
    anchorFrames_ = 0;
    anchorNanos_ = steadyNanos();
    device_ = SDL_OpenAudioDevice(device.isEmpty() ? nullptr : name.constData(), 1, &want, &have, 0);
    if (device_ == 0) {
        error_ = QString::fromUtf8(SDL_GetError());
        stop();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlCapture::stop() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void SdlCapture::callback(void* self, unsigned char* stream, int bytes) {
    auto& capture = *static_cast<SdlCapture*>(self);
    const auto* samples = reinterpret_cast<const float*>(stream);
    const std::uint64_t frames = std::uint64_t(bytes) / sizeof(float);
    std::uint64_t at = capture.written_.load(std::memory_order_relaxed);
    for (std::uint64_t i = 0; i < frames; ++i) capture.ring_[(at + i) % kRingFrames] = samples[i];
    at += frames;
    capture.written_.store(at, std::memory_order_release);
    capture.sequence_.fetch_add(1, std::memory_order_acq_rel);
    capture.anchorFrames_.store(std::int64_t(at), std::memory_order_relaxed);
    capture.anchorNanos_.store(steadyNanos(), std::memory_order_relaxed);
    capture.sequence_.fetch_add(1, std::memory_order_acq_rel);
}

void SdlCapture::drain(std::vector<float>& into) {
    const std::uint64_t written = written_.load(std::memory_order_acquire);
    // A reader that fell a whole ring behind keeps the newest part.
    if (written - read_ > kRingFrames) {
        into.resize(into.size() + std::size_t(written - kRingFrames - read_), 0.0f);
        read_ = written - kRingFrames;
    }
    for (; read_ < written; ++read_) into.push_back(ring_[read_ % kRingFrames]);
}

std::int64_t SdlCapture::frameAt(std::int64_t nanos) const {
    std::int64_t frames = 0, at = 0;
    for (;;) {
        const std::uint64_t before = sequence_.load(std::memory_order_acquire);
        frames = anchorFrames_.load(std::memory_order_relaxed);
        at = anchorNanos_.load(std::memory_order_relaxed);
        if (before % 2 == 0 && sequence_.load(std::memory_order_acquire) == before) break;
    }
    return frames + (nanos - at) * kRate / 1000000000;
}

}  // namespace tocko::recording
