#pragma once
// The sounding voices (at most 64) and their mixing into a pair of channel accumulators. Lives on
// the audio thread; a fixed array, so starting and ending a voice never allocates.

#include <array>
#include <cstdint>

#include "audio/audio_engine.h"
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
};

class VoicePool {
public:
    static constexpr int kMaxVoices = 64;

    // When the limit is reached, the oldest voice makes room.
    void start(const VoiceStart& voice);
    void setSpeed(VoiceHandle handle, float speed);
    void stopSound(const SampleBuffer* sound);
    // Lowering the limit silences the oldest voices beyond it.
    void setLimit(int limit);
    int activeCount() const { return count_; }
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
    };

    void remove(int index);
    int oldest() const;

    std::array<Voice, kMaxVoices> voices_{};
    int count_ = 0;
    int limit_ = kMaxVoices;
    int pendingStamps_ = 0;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace tocko::audio
