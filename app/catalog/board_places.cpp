#include "app/catalog/board_places.h"

namespace tocko {
namespace {

// A tenkeyless board with the number pad folded into the right-hand group of its rows; the
// across figures are where the group's keys sit on average along a board about 18 keys wide.
constexpr BoardPlace kPlaces[] = {
    {"row0-left", 0, 0.12, 1.0, false, "Escape F1 F2 F3 F4"},
    {"row0-middle", 0, 0.45, 1.0, false, "F5 F6 F7 F8"},
    {"row0-right", 0, 0.82, 1.0, false, "F9 F10 F11 F12 PrintScreen ScrollLock Pause"},
    {"row1-left", 1, 0.12, 1.0, false, "Backquote Digit1 Digit2 Digit3 Digit4"},
    {"row1-middle", 1, 0.4, 1.0, false, "Digit5 Digit6 Digit7 Digit8"},
    {"row1-right", 1, 0.8, 1.0, false,
     "Digit9 Digit0 Minus Equal Insert Home PageUp NumLock NumpadDivide NumpadMultiply NumpadSubtract"},
    {"row2-left", 2, 0.1, 1.0, false, "Tab KeyQ KeyW KeyE"},
    {"row2-middle", 2, 0.4, 1.0, false, "KeyR KeyT KeyY KeyU"},
    {"row2-right", 2, 0.78, 1.0, false,
     "KeyI KeyO KeyP BracketLeft BracketRight Backslash End PageDown Numpad7 Numpad8 Numpad9 NumpadAdd"},
    {"row3-left", 3, 0.1, 1.0, false, "CapsLock KeyA KeyS KeyD"},
    {"row3-middle", 3, 0.4, 1.0, false, "KeyF KeyG KeyH KeyJ"},
    {"row3-right", 3, 0.7, 1.0, false, "KeyK KeyL Semicolon Quote Numpad4 Numpad5 Numpad6"},
    {"row4-left", 4, 0.2, 1.0, false, "KeyZ KeyX KeyC"},
    {"row4-middle", 4, 0.42, 1.0, false, "KeyV KeyB KeyN KeyM"},
    {"row4-right", 4, 0.68, 1.0, false, "Comma Period Slash ArrowUp Numpad1 Numpad2 Numpad3"},
    {"row5-left", 5, 0.08, 1.25, false, "ControlLeft MetaLeft AltLeft"},
    {"row5-right", 5, 0.8, 1.25, false,
     "AltRight MetaRight ContextMenu ControlRight ArrowLeft ArrowDown ArrowRight Numpad0 NumpadDecimal"},
    {"shift-left", 4, 0.07, 2.25, true, "ShiftLeft"},
    {"shift-right", 4, 0.8, 2.75, true, "ShiftRight"},
};

}  // namespace

std::span<const BoardPlace> boardPlaces() { return kPlaces; }

QString boardPlaceRecording(const BoardPlace& place, const QString& state) {
    return QStringLiteral("keys/") + QLatin1StringView(place.name.data(), static_cast<qsizetype>(place.name.size())) +
           u'_' + state + QStringLiteral(".wav");
}

}  // namespace tocko
