#include "app/sound/host_event_dispatch.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "channel/window_protocol.h"

namespace tocko {

namespace {

// The host sends one of the four categories; reusing the shared texts spares an allocation on
// every key. Any other text passes on unchanged.
QString categoryName(std::string_view text) {
    for (const QString& known : sound::kKeyCategories) {
        if (known == QLatin1StringView(text.data(), static_cast<qsizetype>(text.size()))) return known;
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<double> numberOf(const channel::Value& value) {
    if (const double* number = value.getIf<double>()) return *number;
    if (const std::int32_t* number = value.getIf<std::int32_t>()) return *number;
    if (const std::int64_t* number = value.getIf<std::int64_t>()) return static_cast<double>(*number);
    return std::nullopt;
}

// The physical key, when the host names it; anything else leaves the category sound to play.
KeyPosition positionOf(const channel::Value& argument) {
    const channel::Value* value = argument.find("key");
    if (!value) return 0;
    const std::optional<double> number = numberOf(*value);
    return number && *number >= 1 && *number <= 255 && *number == std::floor(*number) ? static_cast<KeyPosition>(*number)
                                                                                      : 0;
}

bool isPress(const channel::Value& argument) {
    const channel::Value* down = argument.find("down");
    return down && down->isTrue();
}

}  // namespace

HostEventDispatch::HostEventDispatch(TockoSoundEngine& engine, Owner owner) : engine_(engine), owner_(std::move(owner)) {}

std::optional<std::string> HostEventDispatch::handleWindowsEvent(const channel::MethodCall& call) {
    if (call.method == channel::window::kKeyboardEvent) return handleKeyboardEvent(call.argument);
    if (call.method == channel::window::kMouseEvent) return handleMouseEvent(call.argument);
    if (call.method == channel::window::kTrayEnabledChanged) {
        handleTrayEnabledChanged(call.argument);
    } else if (call.method == channel::window::kControllerAvailability) {
        handleControllerAvailability(call.argument);
    } else if (call.method == channel::window::kQuietChanged) {
        handleQuietChanged(call.argument);
    } else if (call.method == channel::window::kMuteShortcutToggled) {
        handleMuteShortcutToggled(call.argument);
    }
    return std::nullopt;
}

void HostEventDispatch::handleKeyEvent(const channel::KeyEvent& event) {
    const LiveValues& live = live_;
    if (!live.enabled) return;
    const QString category = categoryName(event.category);
    const double rate = rateFor(category, event.down, live);
    strike(category, event.down, live.tuning.spatial ? event.pan : 0.0, rate, event.position, live);
}

std::optional<std::string> HostEventDispatch::handleKeyboardEvent(const channel::Value& argument) {
    if (!argument.is<channel::Map>()) return "keyboardEvent needs a map.";
    const LiveValues& live = live_;
    if (!live.enabled) return std::nullopt;

    QString category = sound::kAlpha;
    if (const channel::Value* value = argument.find("category"); value && !value->isNull()) {
        const std::string* text = value->getIf<std::string>();
        if (!text) return "keyboardEvent \"category\" is not text.";
        category = categoryName(*text);
    }
    const bool down = isPress(argument);

    // Rate memory is written before anything below can fail, so a malformed pan still leaves the
    // press remembered for its release.
    const double rate = rateFor(category, down, live);

    double pan = 0.0;
    if (live.tuning.spatial) {
        if (const channel::Value* value = argument.find("pan"); value && !value->isNull()) {
            const std::optional<double> number = numberOf(*value);
            if (!number) return "keyboardEvent \"pan\" is not a number.";
            pan = *number;
        }
    }
    strike(category, down, pan, rate, positionOf(argument), live);
    return std::nullopt;
}

double HostEventDispatch::rateFor(const QString& category, bool down, const LiveValues& live) {
    if (down) {
        const double rate = engine_.variedPlaybackRate(live.tuning.pitchSpread());
        rates_.insert(category, rate);
        return rate;
    }
    if (const auto stored = rates_.find(category); stored != rates_.end()) {
        const double rate = *stored;
        rates_.erase(stored);
        return rate;
    }
    return 1.0;
}

void HostEventDispatch::strike(const QString& category, bool down, double pan, double rate, KeyPosition position,
                               const LiveValues& live) {
    engine_.strikeCategory(category, down, live.pack, live.tuning.variation, pan, rate, live.tuning.volume, position);
    if (down && live.vibrationEnabled && live.vibration > 0 && owner_.setVibration) owner_.setVibration(live.vibration);
}

std::optional<std::string> HostEventDispatch::handleMouseEvent(const channel::Value& argument) {
    const LiveValues& live = live_;
    if (!live.enabled || !live.mouse) return std::nullopt;
    if (!argument.is<channel::Map>()) return "mouseEvent needs a map.";
    engine_.playMouse(isPress(argument), live.pack, live.mouseVolume);
    return std::nullopt;
}

void HostEventDispatch::handleTrayEnabledChanged(const channel::Value& argument) {
    if (!argument.isTrue()) engine_.fadeOutAll();
    if (!homeScreenShown_) return;
    // The host has switched its capture already; only the setting follows.
    if (owner_.updateEnabled) owner_.updateEnabled(argument.isTrue());
}

void HostEventDispatch::handleControllerAvailability(const channel::Value& argument) {
    if (!homeScreenShown_) return;
    // The host answers every vibration (every key press) with this event: the screens are rebuilt
    // only when it says something new.
    const bool connected = argument.isTrue();
    if (connected == controllerConnected_) return;
    controllerConnected_ = connected;
    if (owner_.rebuild) owner_.rebuild();
}

void HostEventDispatch::handleQuietChanged(const channel::Value& argument) {
    // What sounds when the quiet begins fades out; the host sends nothing while it lasts.
    if (argument.isTrue()) engine_.fadeOutAll();
    if (owner_.quietChanged) owner_.quietChanged(argument.isTrue());
}

void HostEventDispatch::handleMuteShortcutToggled(const channel::Value& argument) {
    if (!argument.isTrue()) engine_.fadeOutAll();
    if (homeScreenShown_ && owner_.muteShortcutToggled) owner_.muteShortcutToggled(argument.isTrue());
}

std::optional<double> HostEventDispatch::rememberedRate(const QString& category) const {
    const auto stored = rates_.constFind(category);
    if (stored == rates_.constEnd()) return std::nullopt;
    return *stored;
}

}  // namespace tocko
