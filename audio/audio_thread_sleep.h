#pragma once
// Lets the audio thread sleep while there is nothing to play, and the threads that give it work
// wake it. An idle output device otherwise wakes tens of times a second to write silence; asleep,
// it costs nothing. Waking is lock-free: one atomic exchange, plus a semaphore post only when the
// audio thread actually sleeps. No wake is lost between the sleeper's last look at its work and
// the start of its sleep.

#include <SDL.h>

#include <atomic>

namespace tocko::audio {

class AudioThreadSleep {
public:
    AudioThreadSleep();
    ~AudioThreadSleep();
    AudioThreadSleep(const AudioThreadSleep&) = delete;
    AudioThreadSleep& operator=(const AudioThreadSleep&) = delete;

    // Any thread, after making work visible to the sleeper: ends its sleep, or the one it is
    // about to start.
    void wake();
    // Any thread: whether the sleeper has announced a sleep it has not yet left.
    bool sleeping() const { return sleeping_.load(std::memory_order_acquire); }

    // Audio thread: sleeps until wake() or `limitMs`, unless `hasWork()` is true once the sleep
    // is announced (it runs after the announcement, so work given meanwhile is seen either by it
    // or by wake()). True when it slept. A wake that raced a timeout may end the next sleep early.
    template <class HasWork>
    bool sleepUnless(HasWork hasWork, int limitMs) {
        sleeping_.store(true, std::memory_order_seq_cst);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (hasWork()) {
            sleeping_.store(false, std::memory_order_relaxed);
            return false;
        }
        SDL_SemWaitTimeout(semaphore_, Uint32(limitMs));
        sleeping_.store(false, std::memory_order_relaxed);
        return true;
    }

private:
    std::atomic<bool> sleeping_{false};
    SDL_sem* semaphore_;
};

}  // namespace tocko::audio
