#pragma once
// SDL's reports of outputs coming and going, delivered the moment SDL notices them, on whichever
// of its threads did (a device's own audio thread when its stream dies, the backend's hot-plug
// thread when a device appears). Nothing polls: SDL calls the watcher, and the handler only
// passes the news on.

#include <SDL.h>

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
    // Once this returns the handler is not running and is not called again.
    ~DeviceEvents();
    DeviceEvents(const DeviceEvents&) = delete;
    DeviceEvents& operator=(const DeviceEvents&) = delete;

private:
    static int SDLCALL watch(void* self, SDL_Event* event);

    Handler handler_;
    bool started_ = false;
};

}  // namespace tocko::audio
