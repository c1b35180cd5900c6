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
    timer_.start();
    return accepted;
}

void VibrationPulse::stop() {
    timer_.stop();
    rumble_.stopMotors();
}

}  // namespace tocko::host
