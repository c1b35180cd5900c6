#include "host/platform/linux/sdl_controller_rumble.h"

#include "audio/sdl_subsystems.h"

#include <SDL.h>

#include <chrono>
#include <string_view>

namespace tocko::host::linux_backend {

namespace {
// The pulse is ended by our own timer; this only bounds a rumble whose stop never comes.
constexpr Uint32 kSafetyDurationMs = 1000;
// On the GUI thread: while the audio worker holds SDL's subsystem lock (it may be waiting for a
// sound server), the rumble is skipped rather than the window frozen.
constexpr std::chrono::milliseconds kSubsystemWait{50};
// With no controller attached, SDL's device list is looked at again at most this often: a key
// press then costs no device scan, and a controller plugged in is found by the first press this
// long after the last look.
constexpr std::chrono::milliseconds kLookAgainAfter{1000};
}  // namespace

SdlControllerRumble::~SdlControllerRumble() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (state_ == State::Started) audio::SdlSubsystems::stop(SDL_INIT_GAMECONTROLLER, kSubsystemWait);
}

bool SdlControllerRumble::startSubsystem() {
    if (state_ == State::Idle && audio::SdlSubsystems::start(SDL_INIT_GAMECONTROLLER, kSubsystemWait)) {
        state_ = State::Started;
    } else if (state_ == State::Idle && std::string_view(SDL_GetError()) != audio::SdlSubsystems::kBusy) {
        state_ = State::Failed;
    }
    return state_ == State::Started;
}

_SDL_GameController* SdlControllerRumble::firstController() {
    if (!controller_) {
        const auto now = std::chrono::steady_clock::now();
        if (lastLook_ && now - *lastLook_ < kLookAgainAfter) return nullptr;
        lastLook_ = now;
    }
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
