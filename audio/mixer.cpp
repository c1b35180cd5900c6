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

Mixer::Mixer(Silence silence)
    : commands_(kCommandCapacity),
      stamps_(kStampCapacity),
      silence_(silence),
      effects_(std::make_unique<EffectChain>(silence == Silence::Skip ? NeutralStages::Skip : NeutralStages::Run)),
      left_(kMaxBlockFrames),
      right_(kMaxBlockFrames) {}

std::uint64_t Mixer::post(const MixerCommand& command) {
    if (command.kind == MixerCommand::Kind::StartVoice) {
        MixerCommand stamped = command;
        stamped.postedAtNs = steadyNowNs();
        commands_.enqueue(stamped);
    } else {
        commands_.enqueue(command);
    }
    sleep_.wake();
    return ++posted_;
}

void Mixer::carryOut(const MixerCommand& command, std::int64_t& nowNs) {
    using Kind = MixerCommand::Kind;
    switch (command.kind) {
    case Kind::StartVoice:
        // Only a device waits for anything; offline rendering takes every start as it comes.
        if (generation_ != 0) {
            if (nowNs == 0) nowNs = steadyNowNs();
            if (nowNs - command.postedAtNs > kStaleStartNs) break;
        }
        voices_.start({command.voice, command.sound, command.leftGain, command.rightGain, command.value, command.tag,
                       command.postedAtNs});
        break;
    case Kind::SetVoiceSpeed: voices_.setSpeed(command.voice, command.value); break;
    case Kind::ReleaseSound: voices_.stopSound(command.sound, carriedOut_); break;
    case Kind::SetVoiceLimit: voices_.setLimit(command.number); break;
    case Kind::FadeOutAll: voices_.fadeAll(); break;
    case Kind::ActivateFilter:
        wake();
        effects_->activate(command.filter);
        break;
    case Kind::SetFilterParameter:
        // The silence so far came before the new value, which may start a glide that silence
        // would carry on with: the effects run again until they are at rest once more.
        wake();
        effects_->setParameter(command.filter, command.number, command.value);
        break;
    case Kind::HandOver:
        voices_.fadeAll();
        generation_ = static_cast<std::uint32_t>(command.number);
        handedOverTo_.store(generation_, std::memory_order_release);
        break;
    }
}

void Mixer::render(float* out, int frames, std::uint32_t generation) {
    FlushDenormals flush;
    int done = 0;
    while (done < frames && renderBlock(out + 2 * done, std::min(kMaxBlockFrames, frames - done), generation))
        done += std::min(kMaxBlockFrames, frames - done);
    if (done < frames) std::fill(out + 2 * done, out + 2 * frames, 0.0f);
}

bool Mixer::renderBlock(float* out, int frames, std::uint32_t generation) {
    // A newer device carries out the commands up to its own hand-over and goes on; an older one
    // plays out the fades of the hand-over it met and is silent from then on.
    if (generation < generation_) return false;
    MixerCommand command;
    std::int64_t nowNs = 0;
    while (generation >= generation_ && commands_.try_dequeue(command)) {
        ++carriedOut_;
        carryOut(command, nowNs);
    }

    if (voices_.silent() && resting()) {
        std::fill_n(out, 2 * frames, 0.0f);
        restedFrames_ += std::uint64_t(frames);
        publishProgress();
        return true;
    }
    wake();

    const std::int64_t blockTimeNs = voices_.hasPendingStamps() ? steadyNowNs() : 0;
    std::fill_n(left_.data(), frames, 0.0f);
    std::fill_n(right_.data(), frames, 0.0f);
    voices_.mix(left_.data(), right_.data(), frames, blockTimeNs, stamps_);
    publishProgress();
    for (int i = 0; i < frames; ++i) {
        out[2 * i] = left_[i];
        out[2 * i + 1] = right_[i];
    }
    effects_->process(out, frames);
    const bool rest = silence_ == Silence::Skip && voices_.silent() && effects_->atRest();
    if (rest) effects_->rest();
    resting_.store(rest, std::memory_order_relaxed);
    return true;
}

bool Mixer::sleepWhileResting(const std::atomic<bool>& stop, int limitMs) {
    if (!resting() || restedFrames_ < kSleepAfterRestFrames) return false;
    return sleep_.sleepUnless(
        [&] { return stop.load(std::memory_order_acquire) || commands_.peek() != nullptr; }, limitMs);
}

void Mixer::wake() {
    if (!resting()) return;
    effects_->wake(restedFrames_);
    restedFrames_ = 0;
    resting_.store(false, std::memory_order_relaxed);
}

void Mixer::publishProgress() {
    // A released sound is done with only when its last voice has faded out.
    const std::uint64_t fading = voices_.oldestFadingRelease();
    completed_.store(fading != 0 ? fading - 1 : carriedOut_, std::memory_order_release);
    activeVoices_.store(voices_.activeCount(), std::memory_order_relaxed);
}

}  // namespace tocko::audio
