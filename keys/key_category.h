#pragma once
// The sound categories of keys: which recording of a pack a key plays when it has none of its
// own. Their names are the texts the window channel, the pack manifests and the sound engine use.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tocko::keys {

enum class KeyCategory : std::uint8_t { Alpha, Space, Enter, Backspace };

inline constexpr std::array<KeyCategory, 4> kKeyCategories = {KeyCategory::Alpha, KeyCategory::Space,
                                                             KeyCategory::Enter, KeyCategory::Backspace};
// The names, in the order of kKeyCategories.
inline constexpr std::array<std::string_view, 4> kKeyCategoryNames = {"alpha", "space", "enter", "backspace"};

constexpr std::string_view keyCategoryName(KeyCategory category) {
    return kKeyCategoryNames[static_cast<std::size_t>(category)];
}

// None for a name that is not one of kKeyCategoryNames (names are case-sensitive).
std::optional<KeyCategory> keyCategoryNamed(std::string_view name);

// The category of a key by its Windows virtual-key code: Backspace and Delete, Enter (the
// keypad's too), the space bar, and every other key a letter.
KeyCategory keyCategoryOf(std::uint32_t virtualKey);

}  // namespace tocko::keys
