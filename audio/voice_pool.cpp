#include "audio/voice_pool.h"

#include <algorithm>
#include <cmath>

#include "audio/sample_buffer.h"
#include "audio/voice_kernel.h"

namespace tocko::audio {

void VoicePool::start(const VoiceStart& start) {
    if (audible_ >= limit_) fadeOut(oldest(false));
    if (count_ == int(voices_.size())) remove(oldest(true));
    voices_[count_++] = {start.sound, 0.0, start.speed, start.leftGain, start.rightGain,
                         start.handle, nextOrder_++, start.tag, start.postedAtNs, -1, 0};
    ++audible_;
    if (start.tag != 0) ++pendingStamps_;
}

void VoicePool::setSpeed(VoiceHandle handle, float speed) {
    for (int index = 0; index < count_; ++index)
        if (voices_[index].handle == handle) voices_[index].step = speed;
}

void VoicePool::stopSound(const SampleBuffer* sound, std::uint64_t releasedBy) {
    for (int index = count_ - 1; index >= 0; --index) {
        Voice& voice = voices_[index];
        if (voice.sound != sound) continue;
        if (voice.position == 0.0) {
            remove(index);  // never heard: nothing to fade
            continue;
        }
        fadeOut(index);
        voice.releasedBy = releasedBy;
    }
}

void VoicePool::setLimit(int limit) {
    limit_ = std::clamp(limit, 1, kMaxVoices);
    while (audible_ > limit_) fadeOut(oldest(false));
}

void VoicePool::fadeAll() {
    for (int index = count_ - 1; index >= 0; --index) {
        if (voices_[index].position == 0.0) {
            remove(index);
        } else {
            fadeOut(index);
        }
    }
}

std::uint64_t VoicePool::oldestFadingRelease() const {
    std::uint64_t found = 0;
    for (int index = 0; index < count_; ++index) {
        const std::uint64_t release = voices_[index].releasedBy;
        if (release != 0 && (found == 0 || release < found)) found = release;
    }
    return found;
}

void VoicePool::fadeOut(int index) {
    Voice& voice = voices_[index];
    if (voice.fadeLeft >= 0) return;
    voice.fadeLeft = kFadeFrames;
    --audible_;
}

void VoicePool::remove(int index) {
    if (voices_[index].tag != 0) --pendingStamps_;
    if (voices_[index].fadeLeft < 0) --audible_;
    voices_[index] = voices_[--count_];
}

int VoicePool::oldest(bool fading) const {
    int found = -1;
    for (int index = 0; index < count_; ++index) {
        if ((voices_[index].fadeLeft >= 0) != fading) continue;
        if (found < 0 || voices_[index].order < voices_[found].order) found = index;
    }
    return found;
}

void VoicePool::mix(float* left, float* right, int frames, std::int64_t blockTimeNs, MixStampQueue& stamps) {
    for (int index = count_ - 1; index >= 0; --index) {
        Voice& voice = voices_[index];
        const double remaining = static_cast<double>(voice.sound->frames()) - voice.position;
        int sounding = static_cast<int>(std::min<double>(frames, std::ceil(remaining / voice.step)));
        if (voice.fadeLeft >= 0) sounding = std::min(sounding, voice.fadeLeft);
        if (sounding > 0) {
            const auto whole = static_cast<std::int64_t>(voice.position);
            const float offset = static_cast<float>(voice.position - static_cast<double>(whole));
            if (voice.fadeLeft < 0) {
                mixVoice(voice.sound->left() + whole, voice.sound->right() + whole, offset, voice.step,
                         voice.leftGain, voice.rightGain, left, right, sounding);
            } else {
                mixVoiceFading(voice.sound->left() + whole, voice.sound->right() + whole, offset, voice.step,
                               voice.leftGain, voice.rightGain, float(voice.fadeLeft) / kFadeFrames,
                               1.0f / kFadeFrames, left, right, sounding);
                voice.fadeLeft -= sounding;
            }
            voice.position += static_cast<double>(sounding) * voice.step;
            if (voice.tag != 0) {
                stamps.try_enqueue({voice.tag, blockTimeNs, voice.postedAtNs});
                voice.tag = 0;
                --pendingStamps_;
            }
        }
        if (voice.position >= static_cast<double>(voice.sound->frames()) || voice.fadeLeft == 0) remove(index);
    }
}

}  // namespace tocko::audio
