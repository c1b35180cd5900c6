#pragma once
// Keeps the host in step with the settings: once brought in step after the restore, it sends the
// main switch, the mouse hook, the quiet rules (as one value), the mute shortcut and the stop of a
// running vibration whenever they change. A switch the host made itself (the tray menu, the mute
// shortcut) is not sent back.

#include "app/home/aspects.h"

#include <QCoroTask>

#include <memory>

namespace tocko {

class SettingsModel;

class HostFollower {
public:
    // The aspects whose change reaches the host.
    static constexpr Aspects kFollowed =
        Aspect::Capture | Aspect::Mouse | Aspect::Vibration | Aspect::Quiet | Aspect::Shortcut;

    explicit HostFollower(const SettingsModel& model) : model_(model) {}

    void follow(Aspects changed);
    // Once after the restore: the stored start-up choice wins over the registration, then the
    // switches, the quiet rules and the shortcut, each awaited; a refusal ends it quietly. From
    // its start on, changes are followed.
    QCoro::Task<> bringInStep();
    // The host has already applied these: their next change is not sent.
    void appliedByHost(Aspects aspects) { appliedByHost_ |= aspects; }

private:
    const SettingsModel& model_;
    bool following_ = false;
    Aspects appliedByHost_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace tocko
