#pragma once
// The whole keymap's translation from X keycodes to Windows virtual-key codes, built once per
// keymap and active group. A key takes the code of its symbol in the layout when that symbol
// names one (letters and digits follow the layout, as Windows layouts do), otherwise the code of
// its position on a US keyboard, which is what Windows reports for non-Latin layouts. The
// character keys (letters, digits, punctuation) never share a code: a key whose code is already
// taken by another key's symbol gets a spare, unassigned one.

#include <array>
#include <cstdint>
#include <functional>

namespace tocko::host::linux_backend {

class KeyboardLayoutMap {
public:
    // keysymAt(keycode, level): the key's symbol at shift level 0 or 1 of the active group,
    // 0 (NoSymbol) when it has none.
    using KeysymLookup = std::function<unsigned long(int keycode, int level)>;

    // US positions only: what a device without an X keymap (a kernel input device) maps by.
    KeyboardLayoutMap();
    explicit KeyboardLayoutMap(const KeysymLookup& keysymAt);

    // 0xFF (unassigned) for a key with neither a known symbol nor a US position.
    std::uint32_t virtualKey(int keycode) const;

private:
    std::array<std::uint8_t, 256> virtualKeys_{};
};

}  // namespace tocko::host::linux_backend
