#pragma once
// The audio-thread half of the engine: takes commands from the owning thread through a lock-free
// queue, mixes the voices and runs the effect chain. Everything it needs is allocated when it is
// built; render() never allocates, frees, locks, logs or touches a file.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <readerwriterqueue/readerwriterqueue.h>

#include "audio/audio_thread_sleep.h"
#include "audio/effect_chain.h"
#include "audio/mix_stamp_queue.h"
#include "audio/mixer_command.h"
#include "audio/voice_pool.h"

namespace tocko::audio {

class Mixer {
public:
    // Longest stretch mixed in one go; longer requests are mixed in several.
    static constexpr int kMaxBlockFrames = 4096;
    // A voice whose start waited longer than this for a device (the output was being reopened)
    // is dropped: a key heard that late sounds wrong, and a burst of them worse. Offline
    // rendering (generation 0) keeps every start.
    static constexpr std::int64_t kStaleStartNs = 300'000'000;
    // A device whose mix has rested this long sleeps until there is something to play: by then
    // it has handed the output nothing but zeros for longer than any output buffers, and a pause
    // between bursts of typing has passed.
    static constexpr std::uint64_t kSleepAfterRestFrames = 44100;

    // Skip: once no voice sounds and the effects are at rest, blocks are zeros and the effects
    // are not run (nothing to compute while idle), and stages whose settings change nothing are
    // left out. Run: every stage of the effects runs on every block, the reference the first kind
    // is measured against.
    enum class Silence { Skip, Run };

    explicit Mixer(Silence silence = Silence::Skip);

    // Owning thread. Returns the command's sequence number (1, 2, ...).
    std::uint64_t post(const MixerCommand& command);
    // Owning thread: the sequence number of the last command the audio thread has carried out.
    // Once it reaches a ReleaseSound's number, no voice reads that sound any more (its voices
    // have faded out).
    std::uint64_t completedCommands() const { return completed_.load(std::memory_order_acquire); }
    int activeVoiceCount() const { return activeVoices_.load(std::memory_order_relaxed); }
    MixStampQueue& stamps() { return stamps_; }
    // Whether the last block was silence written without running the effects.
    bool resting() const { return resting_.load(std::memory_order_relaxed); }
    // Any thread: the device generation the last HandOver command named (0 before any).
    std::uint32_t generation() const { return handedOverTo_.load(std::memory_order_acquire); }

    // Audio thread: the next `frames` frames, interleaved stereo. `generation` names the device
    // asking (0 offline); one that has been handed over from gets silence and leaves the
    // commands alone. Only one thread renders at a time: a new device starts after the old one
    // has closed.
    void render(float* out, int frames, std::uint32_t generation = 0);

    // Audio thread, before render(): once the mix has rested for kSleepAfterRestFrames, sleeps
    // until a command is posted, wakeSleeper() is called with `stop` set, or `limitMs` passes.
    // The next render then mixes a play posted meanwhile from its first frame. True when it slept.
    bool sleepWhileResting(const std::atomic<bool>& stop, int limitMs);
    // Any thread: ends the sleep at once (a device closing sets its `stop` first).
    void wakeSleeper() { sleep_.wake(); }
    // Any thread: whether the audio thread is in (or entering) such a sleep.
    bool asleep() const { return sleep_.sleeping(); }

private:
    void carryOut(const MixerCommand& command, std::int64_t& nowNs);
    // False when the block's device has been handed over from.
    bool renderBlock(float* out, int frames, std::uint32_t generation);
    void publishProgress();
    // Ends a rest: the effects catch up with the silence they did not run on.
    void wake();

    moodycamel::ReaderWriterQueue<MixerCommand> commands_;
    AudioThreadSleep sleep_;
    MixStampQueue stamps_;
    std::uint64_t posted_ = 0;
    std::uint64_t carriedOut_ = 0;
    std::atomic<std::uint64_t> completed_{0};
    std::atomic<int> activeVoices_{0};
    const Silence silence_;
    std::atomic<bool> resting_{false};
    std::uint64_t restedFrames_ = 0;
    std::uint32_t generation_ = 0;
    std::atomic<std::uint32_t> handedOverTo_{0};
    VoicePool voices_;
    // Large: kept off the stack of whichever thread builds the mixer.
    std::unique_ptr<EffectChain> effects_;
    std::vector<float> left_;
    std::vector<float> right_;
};

}  // namespace tocko::audio
