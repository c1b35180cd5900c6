#pragma once
// X keysyms to Windows virtual-key codes, so X11 capture classifies and pans keys with the same
// tables as the Windows hooks. The keysym is the key's unshifted symbol in the first group.

#include <cstdint>

namespace tocko::host::linux_backend {

// Keys with no Windows counterpart share the code 0xFF, as unassigned keys do on Windows.
constexpr std::uint32_t kUnassignedVirtualKey = 0xFF;

std::uint32_t virtualKeyForKeysym(unsigned long keysym);

}  // namespace tocko::host::linux_backend
