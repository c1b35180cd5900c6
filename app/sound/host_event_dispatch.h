#pragma once
// Turns the events the host sends over the window channel into sounds: a key transition plays the
// key's own sound of the selected pack when it has one, else the category's sound (pitch drawn on the press and held for the release of the
// same category), a mouse-button transition plays the mouse sound, and the tray switch and the
// controller report are handed to the owner. Sounds and vibration are started, never awaited.

#include "app/catalog/sound_pack.h"
#include "app/catalog/sound_tuning.h"
#include "app/sound/sound_engine.h"
#include "channel/key_event.h"
#include "channel/value.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace tocko {

class HostEventDispatch {
public:
    // The live settings the dispatch reads at the moment of each event; the defaults are those in
    // effect before any stored settings are restored.
    struct LiveValues {
        bool enabled = true;
        bool mouse = false;
        SoundTuning tuning;  // its tone is the engine's, set when it changes
        double mouseVolume = 0.35;
        bool vibrationEnabled = true;
        double vibration = 0.35;
        SoundPackPtr pack = builtInPacks()[kDefaultPackIndex];  // the pack at the selected index
    };

    // What the owner (the home state) supplies; liveValues is required, the others may be empty.
    struct Owner {
        std::function<LiveValues()> liveValues;
        std::function<void(bool enabled)> updateEnabled;    // the tray switched sounds on or off
        std::function<void()> rebuild;                      // controllerConnected() changed
        std::function<void(double intensity)> setVibration;  // started, not awaited
        std::function<void(bool quiet)> quietChanged;        // a quiet rule started or stopped holding
        std::function<void(bool enabled)> muteShortcutToggled;  // the host switched capture already
    };

    HostEventDispatch(TockoSoundEngine& engine, Owner owner);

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
    QHash<QString, double> rates_;
    bool homeScreenShown_ = false;
    bool controllerConnected_ = false;
};

}  // namespace tocko
