#include "audio/device_events.h"

#include <utility>

#include "audio/audio_device.h"
#include "audio/sdl_subsystems.h"

namespace tocko::audio {

DeviceEvents::DeviceEvents(Handler handler) : handler_(std::move(handler)) {}

bool DeviceEvents::watch() {
    if (started_.load() || stopped_.load()) return started_.load();
    // SDL's event queue is only the carrier here; the program's own signal handling stays as it is.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!SdlSubsystems::start(SDL_INIT_EVENTS)) return false;
    SDL_AddEventWatch(&DeviceEvents::deliver, this);
    started_.store(true);
    return true;
}

void DeviceEvents::stopWatching() {
    // Set first: a watcher added after this by a watch() still running delivers nothing.
    stopped_.store(true);
    // Takes SDL's watcher lock, so a report being delivered finishes first.
    if (started_) SDL_DelEventWatch(&DeviceEvents::deliver, this);
}

DeviceEvents::~DeviceEvents() {
    stopWatching();
    if (started_) SdlSubsystems::stop(SDL_INIT_EVENTS);
}

int SDLCALL DeviceEvents::deliver(void* self, SDL_Event* event) {
    if (event->type != SDL_AUDIODEVICEADDED && event->type != SDL_AUDIODEVICEREMOVED) return 0;
    // Nobody reads SDL's queue; keeping it to this one report stops it from growing.
    SDL_FlushEvents(SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);
    if (event->adevice.iscapture) return 0;
    const bool removed = event->type == SDL_AUDIODEVICEREMOVED;
    // The device stops pulling the mix at once, before anyone hears of it.
    if (removed) AudioDevice::noteRemoved(event->adevice.which);
    auto* own = static_cast<DeviceEvents*>(self);
    if (!own->stopped_.load()) own->handler_(removed ? Kind::Removed : Kind::Added, event->adevice.which);
    return 0;
}

}  // namespace tocko::audio
