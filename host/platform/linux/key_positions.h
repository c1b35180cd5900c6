#pragma once
// Physical key positions to the Windows virtual-key codes a US layout gives them. Linux input
// devices report positions (evdev key codes; an X keycode is the evdev code + 8), and Windows
// reports a non-Latin layout's letters and digits by these same US codes, so both Linux capture
// backends fall back on this table where the layout's symbol says nothing.

#include <cstdint>

namespace tocko::host::linux_backend {

// The X server numbers its keycodes from the kernel's key codes shifted by 8.
constexpr int kEvdevToXKeycode = 8;

// 0 when no US key sits at that position (or the key has no Windows code).
std::uint32_t usVirtualKeyAtPosition(unsigned evdevCode);

}  // namespace tocko::host::linux_backend
