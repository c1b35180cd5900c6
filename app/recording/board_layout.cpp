#include "app/recording/board_layout.h"

#include <cmath>
#include <limits>

namespace tocko::recording {

namespace {

constexpr BoardKey kKeys[] = {
    {"Backquote", "`", 0, 0.0}, {"Digit1", "1", 0, 1.0}, {"Digit2", "2", 0, 2.0}, {"Digit3", "3", 0, 3.0},
    {"Digit4", "4", 0, 4.0}, {"Digit5", "5", 0, 5.0}, {"Digit6", "6", 0, 6.0}, {"Digit7", "7", 0, 7.0},
    {"Digit8", "8", 0, 8.0}, {"Digit9", "9", 0, 9.0}, {"Digit0", "0", 0, 10.0}, {"Minus", "-", 0, 11.0},
    {"Equal", "=", 0, 12.0}, {"Backspace", "Backspace", 0, 13.0, 2.0},
    {"Tab", "Tab", 1, 0.0, 1.5}, {"KeyQ", "Q", 1, 1.5}, {"KeyW", "W", 1, 2.5}, {"KeyE", "E", 1, 3.5},
    {"KeyR", "R", 1, 4.5}, {"KeyT", "T", 1, 5.5}, {"KeyY", "Y", 1, 6.5}, {"KeyU", "U", 1, 7.5},
    {"KeyI", "I", 1, 8.5}, {"KeyO", "O", 1, 9.5}, {"KeyP", "P", 1, 10.5}, {"BracketLeft", "[", 1, 11.5},
    {"BracketRight", "]", 1, 12.5}, {"Backslash", "\\", 1, 13.5, 1.5},
    {"CapsLock", "Caps Lock", 2, 0.0, 1.75, false}, {"KeyA", "A", 2, 1.75}, {"KeyS", "S", 2, 2.75},
    {"KeyD", "D", 2, 3.75}, {"KeyF", "F", 2, 4.75}, {"KeyG", "G", 2, 5.75}, {"KeyH", "H", 2, 6.75},
    {"KeyJ", "J", 2, 7.75}, {"KeyK", "K", 2, 8.75}, {"KeyL", "L", 2, 9.75}, {"Semicolon", ";", 2, 10.75},
    {"Quote", "'", 2, 11.75}, {"Enter", "Enter", 2, 12.75, 2.25},
    {"ShiftLeft", "Left Shift", 3, 0.0, 2.25}, {"KeyZ", "Z", 3, 2.25}, {"KeyX", "X", 3, 3.25},
    {"KeyC", "C", 3, 4.25}, {"KeyV", "V", 3, 5.25}, {"KeyB", "B", 3, 6.25}, {"KeyN", "N", 3, 7.25},
    {"KeyM", "M", 3, 8.25}, {"Comma", ",", 3, 9.25}, {"Period", ".", 3, 10.25}, {"Slash", "/", 3, 11.25},
    {"ShiftRight", "Right Shift", 3, 12.25, 2.75},
    {"ControlLeft", "Left Ctrl", 4, 0.0, 1.25, false}, {"MetaLeft", "Super", 4, 1.25, 1.25, false},
    {"AltLeft", "Left Alt", 4, 2.5, 1.25, false}, {"Space", "Space", 4, 3.75, 6.25},
    {"AltRight", "Right Alt", 4, 10.0, 1.25, false}, {"MetaRight", "Right Super", 4, 11.25, 1.25, false},
    {"ContextMenu", "Menu", 4, 12.5, 1.25, false}, {"ControlRight", "Right Ctrl", 4, 13.75, 1.25, false},
};

bool named(const BoardKey& key, const QString& name) {
    return name == QLatin1StringView(key.name.data(), qsizetype(key.name.size()));
}

}  // namespace

std::span<const BoardKey> boardKeys() { return kKeys; }

const BoardKey* boardKey(const QString& name) {
    for (const BoardKey& key : kKeys) {
        if (named(key, name)) return &key;
    }
    return nullptr;
}

bool isLetterKey(const QString& name) { return name.size() == 4 && name.startsWith(QStringLiteral("Key")); }

QString nearestRecordedKey(const QString& name, const QSet<QString>& recorded) {
    const BoardKey* from = boardKey(name);
    if (!from) return {};
    QString nearest;
    double best = std::numeric_limits<double>::infinity();
    for (const BoardKey& key : kKeys) {
        const QString keyName = QString::fromLatin1(key.name.data(), qsizetype(key.name.size()));
        if (!recorded.contains(keyName)) continue;
        const double dx = (key.x + key.width / 2.0) - (from->x + from->width / 2.0);
        const double distance = std::hypot(dx, double(key.row - from->row));
        if (distance < best) best = distance, nearest = keyName;
    }
    return nearest;
}

}  // namespace tocko::recording
