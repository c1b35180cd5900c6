#pragma once
// One short rumble per key press: each pulse sets the motors and, when a controller took it,
// (re)starts a 45 ms timer whose end stops them, so a fast typist keeps the motors running until
// 45 ms after the last press.

#include <QObject>
#include <QTimer>

#include "host/platform/controller_rumble.h"

namespace tocko::host {

class VibrationPulse : public QObject {
    Q_OBJECT
public:
    static constexpr int kPulseMs = 45;

    VibrationPulse(ControllerRumble& rumble, QObject* parent = nullptr);

    // intensity already clamped to 0..1. True when controller 0 took the command.
    bool pulse(double intensity);
    // Stops the timer and the motors; the controller's answer is not needed.
    void stop();
    bool isPulsing() const { return timer_.isActive(); }

private:
    ControllerRumble& rumble_;
    QTimer timer_;
};

}  // namespace tocko::host
