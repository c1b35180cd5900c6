#include "host/platform/linux/keyboard_layout_map.h"


#include "host/platform/linux/key_positions.h"
#include "host/platform/linux/keysym_virtual_key.h"

namespace tocko::host::linux_backend {

namespace {
constexpr int kFirstKeycode = kEvdevToXKeycode;
constexpr int kKeycodes = 256;

bool isLetterOrDigit(std::uint32_t vk) {
    return (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A);
}

// Codes whose keys print characters and differ from layout to layout. Named keys (Enter,
// keypad, modifiers) may share a code, as the keypad's Enter shares the main Enter's on Windows.
bool isCharacterCode(std::uint32_t vk) {
    return isLetterOrDigit(vk) || (vk >= 0xBA && vk <= 0xC0) || (vk >= 0xDB && vk <= 0xDF) || vk == 0xE2;
}

// Codes Windows leaves unassigned or reserved: no keyboard produces them, so a key that lost its
// code to another can take one without sounding like anything else. Pan 0, category alpha.
constexpr std::uint8_t kSpareCodes[] = {
    0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D,
    0x9E, 0x9F, 0xB8, 0xB9, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD,
    0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE0, 0xE8,
};

// The symbol's code, or 0. On layouts whose unshifted row holds symbols and whose shifted row
// holds the digits (AZERTY), Windows names the keys by their digits; so does this.
std::uint32_t symbolCode(const KeyboardLayoutMap::KeysymLookup& keysymAt, int keycode) {
    const std::uint32_t unshifted = virtualKeyForKeysym(keysymAt(keycode, 0));
    if (isLetterOrDigit(unshifted)) return unshifted;
    const std::uint32_t shifted = virtualKeyForKeysym(keysymAt(keycode, 1));
    if (isLetterOrDigit(shifted)) return shifted;
    return unshifted == kUnassignedVirtualKey ? 0 : unshifted;
}
}  // namespace

KeyboardLayoutMap::KeyboardLayoutMap() {
    for (int keycode = 0; keycode < kKeycodes; ++keycode) {
        const std::uint32_t position =
            keycode >= kFirstKeycode ? usVirtualKeyAtPosition(keycode - kFirstKeycode) : 0;
        virtualKeys_[keycode] = static_cast<std::uint8_t>(position ? position : kUnassignedVirtualKey);
    }
}

KeyboardLayoutMap::KeyboardLayoutMap(const KeysymLookup& keysymAt) {
    std::array<std::uint32_t, kKeycodes> symbol{}, position{};
    for (int keycode = kFirstKeycode; keycode < kKeycodes; ++keycode) {
        symbol[keycode] = symbolCode(keysymAt, keycode);
        position[keycode] = usVirtualKeyAtPosition(keycode - kFirstKeycode);
    }

    std::array<std::uint32_t, kKeycodes> chosen{};
    std::array<bool, 256> taken{};
    auto claim = [&](int keycode, std::uint32_t vk) {
        if (chosen[keycode] || !vk || (isCharacterCode(vk) && taken[vk])) return;
        chosen[keycode] = vk;
        if (isCharacterCode(vk)) taken[vk] = true;
    };
    // A symbol that agrees with its key's position is the strongest claim, then any other
    // symbol, then the position; the order decides which of two keys keeps a contested code.
    for (int keycode = kFirstKeycode; keycode < kKeycodes; ++keycode)
        if (symbol[keycode] == position[keycode]) claim(keycode, symbol[keycode]);
    for (int keycode = kFirstKeycode; keycode < kKeycodes; ++keycode) claim(keycode, symbol[keycode]);
    for (int keycode = kFirstKeycode; keycode < kKeycodes; ++keycode) claim(keycode, position[keycode]);

    std::size_t nextSpare = 0;
    for (int keycode = 0; keycode < kKeycodes; ++keycode) {
        const bool lostItsCode = !chosen[keycode] && (symbol[keycode] || position[keycode]);
        if (lostItsCode && nextSpare < std::size(kSpareCodes)) chosen[keycode] = kSpareCodes[nextSpare++];
        virtualKeys_[keycode] = static_cast<std::uint8_t>(chosen[keycode] ? chosen[keycode] : kUnassignedVirtualKey);
    }
}

std::uint32_t KeyboardLayoutMap::virtualKey(int keycode) const {
    return keycode >= 0 && keycode < kKeycodes ? virtualKeys_[keycode] : kUnassignedVirtualKey;
}

}  // namespace tocko::host::linux_backend
