#include "audio/mixer.h"

#include <algorithm>
#include <chrono>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace tocko::audio {
namespace {

constexpr std::size_t kCommandCapacity = 1024;
constexpr std::size_t kStampCapacity = 4096;

// Decaying filter tails turn into denormals, which cost a hundred times more to compute; flush
// them to zero while mixing and leave the caller's floating-point mode as it was.
class FlushDenormals {
public:
#if defined(__SSE__)
    FlushDenormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040); }
    ~FlushDenormals() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
#endif
};

std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Mixer::Mixer()
    : commands_(kCommandCapacity),
      stamps_(kStampCapacity),
      effects_(std::make_unique<EffectChain>()),
      left_(kMaxBlockFrames),
      right_(kMaxBlockFrames) {}

std::uint64_t Mixer::post(const MixerCommand& command) {
    commands_.enqueue(command);
    return ++posted_;
}

void Mixer::carryOut(const MixerCommand& command) {
    using Kind = MixerCommand::Kind;
    switch (command.kind) {
    case Kind::StartVoice:
        voices_.start({command.voice, command.sound, command.leftGain, command.rightGain, command.value, command.tag});
        break;
    case Kind::SetVoiceSpeed: voices_.setSpeed(command.voice, command.value); break;
    case Kind::ReleaseSound: voices_.stopSound(command.sound, carriedOut_); break;
    case Kind::SetVoiceLimit: voices_.setLimit(command.number); break;
    case Kind::FadeOutAll: voices_.fadeOutAll(); break;
    case Kind::ActivateFilter: effects_->activate(command.filter); break;
    case Kind::SetFilterParameter: effects_->setParameter(command.filter, command.number, command.value); break;
    }
}

void Mixer::render(float* out, int frames) {
    FlushDenormals flush;
    for (int done = 0; done < frames; done += kMaxBlockFrames)
        renderBlock(out + 2 * done, std::min(kMaxBlockFrames, frames - done));
}

void Mixer::renderBlock(float* out, int frames) {
    MixerCommand command;
    while (commands_.try_dequeue(command)) {
        ++carriedOut_;
        carryOut(command);
    }

    const std::int64_t blockTimeNs = voices_.hasPendingStamps() ? steadyNowNs() : 0;
    std::fill_n(left_.data(), frames, 0.0f);
    std::fill_n(right_.data(), frames, 0.0f);
    voices_.mix(left_.data(), right_.data(), frames, blockTimeNs, stamps_);
    // A released sound is done with only when its last voice has faded out.
    const std::uint64_t fading = voices_.oldestFadingRelease();
    completed_.store(fading != 0 ? fading - 1 : carriedOut_, std::memory_order_release);
    for (int i = 0; i < frames; ++i) {
        out[2 * i] = left_[i];
        out[2 * i + 1] = right_[i];
    }
    effects_->process(out, frames);
    activeVoices_.store(voices_.activeCount(), std::memory_order_relaxed);
}

}  // namespace tocko::audio
