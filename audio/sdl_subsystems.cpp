#include "audio/sdl_subsystems.h"

#include <dlfcn.h>

#include <cassert>

extern "C" __attribute__((visibility("default"))) std::timed_mutex* tocko_sdl_subsystem_lock() {
    static std::timed_mutex lock;
    return &lock;
}

namespace tocko::audio {

namespace {

// The program and the application library it loads each carry a copy of this file, and both
// start SDL subsystems (rumble, audio). The program exports its lock, so the library finds it and
// both take the same one; alone (tests, tools) each takes its own.
std::timed_mutex& subsystemLock() {
    static std::timed_mutex* const lock = [] {
        using Accessor = std::timed_mutex* (*)();
        if (auto shared = reinterpret_cast<Accessor>(dlsym(RTLD_DEFAULT, "tocko_sdl_subsystem_lock"))) return shared();
        return tocko_sdl_subsystem_lock();
    }();
    return *lock;
}

std::unique_lock<std::timed_mutex> acquire(SdlSubsystems::Wait wait) {
    if (!wait) return std::unique_lock(subsystemLock());
    return std::unique_lock(subsystemLock(), *wait);
}

}  // namespace

bool SdlSubsystems::start(Uint32 flags, Wait wait) {
    const std::unique_lock held = acquire(wait);
    if (!held.owns_lock()) {
        SDL_SetError("%s", kBusy);
        return false;
    }
    return start(flags, held);
}

bool SdlSubsystems::stop(Uint32 flags, Wait wait) {
    const std::unique_lock held = acquire(wait);
    if (!held.owns_lock()) return false;
    stop(flags, held);
    return true;
}

std::unique_lock<std::timed_mutex> SdlSubsystems::hold() { return acquire(std::nullopt); }

bool SdlSubsystems::start(Uint32 flags, const std::unique_lock<std::timed_mutex>& held) {
    assert(held.owns_lock() && held.mutex() == &subsystemLock());
    static_cast<void>(held);
    return SDL_InitSubSystem(flags) == 0;
}

void SdlSubsystems::stop(Uint32 flags, const std::unique_lock<std::timed_mutex>& held) {
    assert(held.owns_lock() && held.mutex() == &subsystemLock());
    static_cast<void>(held);
    SDL_QuitSubSystem(flags);
}

}  // namespace tocko::audio
