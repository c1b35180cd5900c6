#include "audio/voice_pool.h"

#include <algorithm>
#include <cmath>

#include "audio/sample_buffer.h"
#include "audio/voice_kernel.h"

namespace tocko::audio {

void VoicePool::start(const VoiceStart& start) {
    if (count_ >= limit_) remove(oldest());
    voices_[count_++] = {start.sound, 0.0, start.speed, start.leftGain, start.rightGain,
                         start.handle, nextOrder_++, start.tag};
    if (start.tag != 0) ++pendingStamps_;
}

void VoicePool::setSpeed(VoiceHandle handle, float speed) {
    for (int index = 0; index < count_; ++index)
        if (voices_[index].handle == handle) voices_[index].step = speed;
}

void VoicePool::stopSound(const SampleBuffer* sound) {
    for (int index = count_ - 1; index >= 0; --index)
        if (voices_[index].sound == sound) remove(index);
}

void VoicePool::setLimit(int limit) {
    limit_ = std::clamp(limit, 1, kMaxVoices);
    while (count_ > limit_) remove(oldest());
}

void VoicePool::remove(int index) {
    if (voices_[index].tag != 0) --pendingStamps_;
    voices_[index] = voices_[--count_];
}

int VoicePool::oldest() const {
    int found = 0;
    for (int index = 1; index < count_; ++index)
        if (voices_[index].order < voices_[found].order) found = index;
    return found;
}

void VoicePool::mix(float* left, float* right, int frames, std::int64_t blockTimeNs, MixStampQueue& stamps) {
    for (int index = count_ - 1; index >= 0; --index) {
        Voice& voice = voices_[index];
        const double remaining = static_cast<double>(voice.sound->frames()) - voice.position;
        const int sounding = static_cast<int>(std::min<double>(frames, std::ceil(remaining / voice.step)));
        if (sounding > 0) {
            const auto whole = static_cast<std::int64_t>(voice.position);
            mixVoice(voice.sound->left() + whole, voice.sound->right() + whole,
                     static_cast<float>(voice.position - static_cast<double>(whole)), voice.step,
                     voice.leftGain, voice.rightGain, left, right, sounding);
            voice.position += static_cast<double>(sounding) * voice.step;
            if (voice.tag != 0) {
                stamps.try_enqueue({voice.tag, blockTimeNs});
                voice.tag = 0;
                --pendingStamps_;
            }
        }
        if (voice.position >= static_cast<double>(voice.sound->frames())) remove(index);
    }
}

}  // namespace tocko::audio
