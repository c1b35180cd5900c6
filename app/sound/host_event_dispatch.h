#pragma once
// Turns the events the host sends over the window channel into sounds: a key transition plays the
// key's own sound of the selected pack when it has one, else the category's sound (pitch drawn on the press and held for the release of the
// same category), a mouse-button transition plays the mouse sound, and the tray switch and the
// controller report are handed to the owner. Sounds and vibration are started, never awaited.

#include "app/catalog/sound_pack.h"
#include "app/catalog/sound_tuning.h"
#include "app/settings/settings_document.h"
#include "app/sound/sound_engine.h"
#include "channel/key_event.h"
#include "channel/value.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace tocko {

class HostEventDispatch {
public:
    // What the dispatch reads of the live settings at each event. The owner pushes a new one on
    // every change; the first is that of a first run, in effect until the stored settings arrive.
    struct LiveValues {
        explicit LiveValues(const TockoSettings& settings = {},
                            SoundPackPtr selected = builtInPacks()[kDefaultPackIndex])
            : enabled(settings.enabled), mouse(settings.mouse), tuning(settings.tuning),
              mouseVolume(settings.mouseVolume), vibrationEnabled(settings.vibrationEnabled),
              vibration(settings.vibration), pack(std::move(selected)) {}

        bool enabled;
        bool mouse;
        SoundTuning tuning;  // its tone is the engine's, set when it changes
        double mouseVolume;
        bool vibrationEnabled;
        double vibration;
        SoundPackPtr pack;  // the pack at the selected index
    };

    // What the owner (the home state) supplies; each may be empty.
    struct Owner {
        std::function<void(bool enabled)> updateEnabled;    // the tray switched sounds on or off
        std::function<void()> rebuild;                      // controllerConnected() changed
        std::function<void(double intensity)> setVibration;  // started, not awaited
        std::function<void(bool quiet)> quietChanged;        // a quiet rule started or stopped holding
        std::function<void(bool enabled)> muteShortcutToggled;  // the host switched capture already
    };

    explicit HostEventDispatch(TockoSoundEngine& engine, Owner owner = {});

    // Takes the values the following events read.
    void follow(LiveValues live) { live_ = std::move(live); }
    const LiveValues& live() const { return live_; }

    // Handles one host-initiated call. Returns the reason when a key or mouse event is malformed
    // (it then ends without sound); the host ignores the reply. Unknown methods are ignored.
    std::optional<std::string> handleWindowsEvent(const channel::MethodCall& call);
    // A key event in its fixed form: the same as its general form, well formed by construction.
    // Allocates nothing once the selected pack's preload ended and its press was remembered once.
    void handleKeyEvent(const channel::KeyEvent& event);

    // Tray and controller events count only while the home screen is on screen.
    void setHomeScreenShown(bool shown) { homeScreenShown_ = shown; }
    bool controllerConnected() const { return controllerConnected_; }

    // The rate the last press of the category played at, until a release of that category.
    std::optional<double> rememberedRate(const QString& category) const;

private:
    std::optional<std::string> handleKeyboardEvent(const channel::Value& argument);
    // The rate of a press (drawn and remembered for its release) or of a release (the press's).
    double rateFor(const QString& category, bool down, const LiveValues& live);
    void strike(const QString& category, bool down, double pan, double rate, KeyPosition position,
                const LiveValues& live);
    std::optional<std::string> handleMouseEvent(const channel::Value& argument);
    void handleTrayEnabledChanged(const channel::Value& argument);
    void handleControllerAvailability(const channel::Value& argument);
    void handleQuietChanged(const channel::Value& argument);
    void handleMuteShortcutToggled(const channel::Value& argument);

    TockoSoundEngine& engine_;
    Owner owner_;
    LiveValues live_;
    QHash<QString, double> rates_;
    bool homeScreenShown_ = false;
    bool controllerConnected_ = false;
};

}  // namespace tocko
