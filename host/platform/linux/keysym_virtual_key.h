#pragma once
// X keysyms to Windows virtual-key codes, so X11 capture classifies and pans keys with the same
// tables as the Windows hooks.

#include <cstdint>

namespace tocko::host::linux_backend {

// Keys with no Windows counterpart take the code 0xFF, as unassigned keys do on Windows; the
// capture still keeps their held state apart by physical key.
constexpr std::uint32_t kUnassignedVirtualKey = 0xFF;

std::uint32_t virtualKeyForKeysym(unsigned long keysym);

}  // namespace tocko::host::linux_backend
