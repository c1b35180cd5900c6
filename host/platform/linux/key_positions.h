#pragma once
// Linux input devices report key positions (evdev key codes; an X keycode is the evdev code + 8),
// and Windows reports a non-Latin layout's letters and digits by the US codes of their positions,
// so both Linux capture backends fall back on the one table of positions (keys/key_positions.h)
// where the layout's symbol says nothing.

#include "keys/key_positions.h"

#include <cstdint>

namespace tocko::host::linux_backend {

// The X server numbers its keycodes from the kernel's key codes shifted by 8.
constexpr int kEvdevToXKeycode = 8;

// 0 when no US key sits at that position (or the key has no Windows code).
inline std::uint32_t usVirtualKeyAtPosition(unsigned evdevCode) { return keys::usVirtualKeyAtEvdevCode(evdevCode); }

}  // namespace tocko::host::linux_backend
