#pragma once
// The mute shortcut's chord and its text, as the settings store it and the Settings field shows
// it: modifiers from Ctrl, Alt, Shift and Meta in that order, then one letter, digit or F1 to F24
// ("Ctrl+Alt+M", "Shift+Meta+F9"). At least one of Ctrl, Alt or Meta: Shift and a letter is typing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tocko::keys {

inline constexpr std::string_view kDefaultMuteChord = "Ctrl+Alt+M";

struct KeyChord {
    enum Modifier : std::uint8_t { kCtrl = 1, kAlt = 2, kShift = 4, kMeta = 8 };
    std::uint8_t modifiers = 0;
    std::uint32_t virtualKey = 0;  // a letter, digit or function key

    bool operator==(const KeyChord&) const = default;
};

// The chord a text names (modifiers in any order, each once); nothing for anything else.
std::optional<KeyChord> parseKeyChord(std::string_view text);
// The chord's text; nothing for a chord that is no shortcut (no Ctrl, Alt or Meta, or a key that
// is not a letter, digit or function key).
std::optional<std::string> formatKeyChord(const KeyChord& chord);

}  // namespace tocko::keys
