#pragma once
// SDL's reports of outputs coming and going, delivered the moment SDL notices them, on whichever
// of its threads did (a device's own audio thread when its stream dies, the backend's hot-plug
// thread when a device appears). Nothing polls: SDL calls the watcher, and the handler only
// passes the news on.
//
// Starting and stopping SDL's events go through SdlSubsystems and may wait behind a start that
// hangs in a sound server, so the owner does both on the thread that drives SDL's audio (watch()
// and the destructor); stopWatching() never waits for that.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>

namespace tocko::audio {

class DeviceEvents {
public:
    enum class Kind { Added, Removed };
    // Added: `which` is the new device's list index. Removed: the id of the open device that
    // went away, or 0 for a listed device that was not open. Runs on an SDL thread: it must be
    // quick and thread-safe (post a message, set a flag).
    using Handler = std::function<void(Kind kind, std::uint32_t which)>;

    explicit DeviceEvents(Handler handler);
    // Starts SDL's events and watches them; false when they did not start. Once only.
    bool watch();
    // Any thread: once this returns the handler is not running and is not called again.
    void stopWatching();
    // Stops watching, and stops SDL's events if watch() started them.
    ~DeviceEvents();
    DeviceEvents(const DeviceEvents&) = delete;
    DeviceEvents& operator=(const DeviceEvents&) = delete;

private:
    static int SDLCALL deliver(void* self, SDL_Event* event);

    Handler handler_;
    std::atomic<bool> stopped_{false};
    std::atomic<bool> started_{false};
};

}  // namespace tocko::audio
