#include "host/vibration_pulse.h"

namespace tocko::host {

VibrationPulse::VibrationPulse(ControllerRumble& rumble, QObject* parent)
    : QObject(parent), rumble_(rumble) {
    timer_.setSingleShot(true);
    // A coarse timer may end a 45 ms pulse several milliseconds late.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kPulseMs);
    connect(&timer_, &QTimer::timeout, this, &VibrationPulse::stop);
}

bool VibrationPulse::pulse(double intensity) {
    const bool accepted = rumble_.setMotorSpeeds(motorSpeedsFor(intensity));
    // With no controller nothing rumbles, so nothing needs stopping: no wake-up 45 ms after
    // every key press. A pulse already running still ends on its timer.
    if (accepted) timer_.start();
    return accepted;
}

void VibrationPulse::stop() {
    timer_.stop();
    rumble_.stopMotors();
}

}  // namespace tocko::host
