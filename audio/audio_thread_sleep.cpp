#include "audio/audio_thread_sleep.h"

#include "audio/audio_types.h"

namespace tocko::audio {

AudioThreadSleep::AudioThreadSleep() : semaphore_(SDL_CreateSemaphore(0)) {
    if (!semaphore_) throw AudioError(std::string("Could not prepare the audio thread: ") + SDL_GetError());
}

AudioThreadSleep::~AudioThreadSleep() { SDL_DestroySemaphore(semaphore_); }

void AudioThreadSleep::wake() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (sleeping_.exchange(false, std::memory_order_seq_cst)) SDL_SemPost(semaphore_);
}

}  // namespace tocko::audio
