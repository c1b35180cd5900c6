#pragma once
// Controller rumble through SDL2's game-controller layer. Only the game-controller subsystem is
// started, and only at the first pulse, so a user without a controller pays nothing.

#include "host/platform/controller_rumble.h"

#include <chrono>
#include <optional>

struct _SDL_GameController;

namespace tocko::host::linux_backend {

class SdlControllerRumble : public ControllerRumble {
public:
    SdlControllerRumble() = default;
    ~SdlControllerRumble() override;
    SdlControllerRumble(const SdlControllerRumble&) = delete;
    SdlControllerRumble& operator=(const SdlControllerRumble&) = delete;

    bool setMotorSpeeds(MotorSpeeds speeds) override;
    void stopMotors() override;

private:
    bool startSubsystem();
    _SDL_GameController* firstController();

    enum class State { Idle, Started, Failed } state_ = State::Idle;
    _SDL_GameController* controller_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> lastLook_;  // while no controller is attached
};

}  // namespace tocko::host::linux_backend
