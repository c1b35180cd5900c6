#include "host/platform/linux/sdl_controller_rumble.h"

#include <SDL.h>

namespace tocko::host::linux_backend {

namespace {
// The pulse is ended by our own timer; this only bounds a rumble whose stop never comes.
constexpr Uint32 kSafetyDurationMs = 1000;
}  // namespace

SdlControllerRumble::~SdlControllerRumble() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (state_ == State::Started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlControllerRumble::startSubsystem() {
    if (state_ == State::Idle)
        state_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 ? State::Started : State::Failed;
    return state_ == State::Started;
}

_SDL_GameController* SdlControllerRumble::firstController() {
    // No SDL event loop runs here, so hot-plugging is noticed only when asked.
    SDL_GameControllerUpdate();
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    for (int index = 0; index < SDL_NumJoysticks() && !controller_; ++index)
        if (SDL_IsGameController(index)) controller_ = SDL_GameControllerOpen(index);
    return controller_;
}

bool SdlControllerRumble::setMotorSpeeds(MotorSpeeds speeds) {
    if (!startSubsystem()) return false;
    SDL_GameController* controller = firstController();
    if (!controller) return false;
    // Like XInput, the answer is whether a controller is there: a pad without motors, or a
    // stop that changes nothing, still counts as available.
    SDL_GameControllerRumble(controller, speeds.low, speeds.high, kSafetyDurationMs);
    return true;
}

void SdlControllerRumble::stopMotors() {
    if (state_ == State::Idle) return;  // never rumbled: no need to start SDL for it
    setMotorSpeeds({});
}

}  // namespace tocko::host::linux_backend
