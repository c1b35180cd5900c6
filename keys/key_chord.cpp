#include "keys/key_chord.h"

#include <array>

namespace tocko::keys {

namespace {

struct ModifierName {
    std::uint8_t modifier;
    std::string_view name;
};
// In the order a chord's text lists them.
constexpr std::array<ModifierName, 4> kModifierNames = {{
    {KeyChord::kCtrl, "Ctrl"},
    {KeyChord::kAlt, "Alt"},
    {KeyChord::kShift, "Shift"},
    {KeyChord::kMeta, "Meta"},
}};

constexpr std::uint32_t kF1 = 0x70;

std::optional<std::uint8_t> modifierNamed(std::string_view name) {
    for (const ModifierName& entry : kModifierNames) {
        if (entry.name == name) return entry.modifier;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> keyNamed(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return std::uint32_t(name[0]);
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return std::uint32_t(name[0]);
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            number = number * 10 + (c - '0');
        }
        if (name[1] != '0' && number >= 1 && number <= 24) return kF1 + std::uint32_t(number - 1);
    }
    return std::nullopt;
}

std::optional<std::string> keyName(std::uint32_t virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return std::string(1, static_cast<char>(virtualKey));
    if (virtualKey >= kF1 && virtualKey < kF1 + 24) return "F" + std::to_string(virtualKey - kF1 + 1);
    return std::nullopt;
}

bool isShortcut(std::uint8_t modifiers) { return modifiers & (KeyChord::kCtrl | KeyChord::kAlt | KeyChord::kMeta); }

}  // namespace

std::optional<KeyChord> parseKeyChord(std::string_view text) {
    KeyChord chord;
    while (true) {
        const std::size_t plus = text.find('+');
        if (plus == std::string_view::npos) break;
        const std::optional<std::uint8_t> modifier = modifierNamed(text.substr(0, plus));
        if (!modifier || (chord.modifiers & *modifier)) return std::nullopt;
        chord.modifiers |= *modifier;
        text.remove_prefix(plus + 1);
    }
    const std::optional<std::uint32_t> key = keyNamed(text);
    if (!key || !isShortcut(chord.modifiers)) return std::nullopt;
    chord.virtualKey = *key;
    return chord;
}

std::optional<std::string> formatKeyChord(const KeyChord& chord) {
    const std::optional<std::string> key = keyName(chord.virtualKey);
    if (!key || !isShortcut(chord.modifiers)) return std::nullopt;
    std::string text;
    for (const ModifierName& entry : kModifierNames) {
        if (chord.modifiers & entry.modifier) text.append(entry.name).append("+");
    }
    return text + *key;
}

}  // namespace tocko::keys
