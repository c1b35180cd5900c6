#pragma once
// The sounding voices (at most 64) and their mixing into a pair of channel accumulators. Lives on
// the audio thread; a fixed array, so starting and ending a voice never allocates. A voice that is
// stopped or stolen is not cut (a click) but fades out over a few milliseconds in a slot of its
// own, so the voice that took its place starts at once.

#include <array>
#include <cstdint>

#include "audio/audio_types.h"
#include "audio/mix_stamp_queue.h"

namespace tocko::audio {

class SampleBuffer;

struct VoiceStart {
    VoiceHandle handle;
    const SampleBuffer* sound;
    float leftGain;
    float rightGain;
    float speed;
    std::uint64_t tag;
    std::int64_t postedAtNs;
};

class VoicePool {
public:
    static constexpr int kMaxVoices = 64;
    // 4 ms: short enough to sound like a stop, long enough not to click.
    static constexpr int kFadeFrames = 4 * kSampleRate / 1000;

    // When the limit is reached, the oldest voice fades out to make room.
    void start(const VoiceStart& voice);
    void setSpeed(VoiceHandle handle, float speed);
    // The sound's voices fade out; one not yet heard ends at once. `releasedBy` is the sequence
    // number of the command, held back by oldestFadingRelease() until the fades are over.
    void stopSound(const SampleBuffer* sound, std::uint64_t releasedBy);
    // Lowering the limit fades out the oldest voices beyond it.
    void setLimit(int limit);
    // Every sounding voice fades out (the output moves to another device, or the sounds are
    // muted); one not yet heard ends at once. Nothing is released: the sounds stay loaded.
    void fadeAll();
    // Voices that are not fading out; the limit counts these.
    int activeCount() const { return audible_; }
    // No voice sounds, not even one fading out.
    bool silent() const { return count_ == 0; }
    // The smallest release sequence number whose sound a fading voice still reads; 0 for none.
    std::uint64_t oldestFadingRelease() const;
    bool hasPendingStamps() const { return pendingStamps_ > 0; }

    // Adds every voice's next `frames` frames; voices that run out end. A voice's first block
    // notes (tag, blockTimeNs) in stamps.
    void mix(float* left, float* right, int frames, std::int64_t blockTimeNs, MixStampQueue& stamps);

private:
    struct Voice {
        const SampleBuffer* sound;
        double position;
        float step;
        float leftGain;
        float rightGain;
        VoiceHandle handle;
        std::uint64_t order;
        std::uint64_t tag;
        std::int64_t postedAtNs;
        int fadeLeft;  // frames until silence while fading out; -1 while audible
        std::uint64_t releasedBy;
    };

    void remove(int index);
    void fadeOut(int index);
    // The oldest voice that is audible (fading == false) or fading out (fading == true); -1 for none.
    int oldest(bool fading) const;

    // Room for every audible voice and as many fading out.
    std::array<Voice, 2 * kMaxVoices> voices_{};
    int count_ = 0;
    int audible_ = 0;
    int limit_ = kMaxVoices;
    int pendingStamps_ = 0;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace tocko::audio
