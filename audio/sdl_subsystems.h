#pragma once
// Every start and stop of an SDL subsystem in the program goes through here. SDL 2 keeps its
// subsystem counts in plain integers, and starting one subsystem counts others too (audio and the
// game controller both count events), so two threads starting or stopping at once can lose a
// count: events then stop while a device still needs them, and reports of outputs coming and going
// end. One lock orders them all, whichever thread asks.
//
// A start may wait long inside SDL (its PulseAudio backend connects to the server, and a server
// that is stopped never answers), so the lock can be held for as long. Code on the GUI thread asks
// with a bound and takes a refusal as "not now"; code on a worker may wait.

#include <SDL.h>

#include <chrono>
#include <mutex>
#include <optional>

namespace tocko::audio {

class SdlSubsystems {
public:
    using Wait = std::optional<std::chrono::milliseconds>;
    // SDL's error after a start that did not get the lock in time: try again later.
    static constexpr const char* kBusy = "another part of the program is starting SDL";

    // SDL_InitSubSystem(flags) under the lock. False with SDL's error set when it failed, or when
    // the lock was not had within `wait` (none: wait as long as it takes).
    static bool start(Uint32 flags, Wait wait = std::nullopt);
    // SDL_QuitSubSystem(flags) under the lock. False when the lock was not had within `wait`: the
    // subsystem is left counted, which only matters to a program that goes on using SDL.
    static bool stop(Uint32 flags, Wait wait = std::nullopt);

    // For a caller that checks SDL's state and starts in one step (AudioDevice): holds the lock
    // for its scope; start and stop must then be called with `held`.
    static std::unique_lock<std::timed_mutex> hold();
    static bool start(Uint32 flags, const std::unique_lock<std::timed_mutex>& held);
    static void stop(Uint32 flags, const std::unique_lock<std::timed_mutex>& held);
};

}  // namespace tocko::audio
