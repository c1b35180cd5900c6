#include "keys/key_category.h"

namespace tocko::keys {

std::optional<KeyCategory> keyCategoryNamed(std::string_view name) {
    for (const KeyCategory category : kKeyCategories) {
        if (keyCategoryName(category) == name) return category;
    }
    return std::nullopt;
}

KeyCategory keyCategoryOf(std::uint32_t virtualKey) {
    switch (virtualKey) {
    case 0x08:  // Backspace
    case 0x2E:  // Delete
        return KeyCategory::Backspace;
    case 0x0D:  // Enter, also the keypad's
        return KeyCategory::Enter;
    case 0x20:
        return KeyCategory::Space;
    default:
        return KeyCategory::Alpha;
    }
}

}  // namespace tocko::keys
