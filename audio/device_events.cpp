#include "audio/device_events.h"

#include <utility>

#include "audio/audio_device.h"

namespace tocko::audio {

DeviceEvents::DeviceEvents(Handler handler) : handler_(std::move(handler)) {
    // SDL's event queue is only the carrier here; the program's own signal handling stays as it is.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    started_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!started_) return;
    SDL_AddEventWatch(&DeviceEvents::watch, this);
}

DeviceEvents::~DeviceEvents() {
    if (!started_) return;
    // Takes SDL's watcher lock, so a report being delivered finishes first.
    SDL_DelEventWatch(&DeviceEvents::watch, this);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int SDLCALL DeviceEvents::watch(void* self, SDL_Event* event) {
    if (event->type != SDL_AUDIODEVICEADDED && event->type != SDL_AUDIODEVICEREMOVED) return 0;
    // Nobody reads SDL's queue; keeping it to this one report stops it from growing.
    SDL_FlushEvents(SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);
    if (event->adevice.iscapture) return 0;
    const bool removed = event->type == SDL_AUDIODEVICEREMOVED;
    // The device stops pulling the mix at once, before anyone hears of it.
    if (removed) AudioDevice::noteRemoved(event->adevice.which);
    static_cast<DeviceEvents*>(self)->handler_(removed ? Kind::Removed : Kind::Added, event->adevice.which);
    return 0;
}

}  // namespace tocko::audio
