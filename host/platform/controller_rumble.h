#pragma once
// Rumble of the first game controller: XInput on Windows, SDL2 on Linux. No Qt, so the Windows
// backend implements it as it is.

#include <cstdint>

namespace tocko::host {

struct MotorSpeeds {
    std::uint16_t low = 0;   // left, low-frequency motor
    std::uint16_t high = 0;  // right, high-frequency motor
};

// intensity is already clamped to 0..1; the products are truncated.
constexpr MotorSpeeds motorSpeedsFor(double intensity) {
    return {static_cast<std::uint16_t>(intensity * 32000.0),
            static_cast<std::uint16_t>(intensity * 18000.0)};
}

class ControllerRumble {
public:
    virtual ~ControllerRumble() = default;
    // Sets both motors of controller 0 until the next call. True when a controller is connected,
    // also when the speeds are 0.
    virtual bool setMotorSpeeds(MotorSpeeds speeds) = 0;
    // Ends a pulse; nobody waits for an answer, so a backend may skip it when it never rumbled.
    virtual void stopMotors() { setMotorSpeeds({}); }
};

}  // namespace tocko::host
