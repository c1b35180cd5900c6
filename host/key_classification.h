#pragma once
// What a key sounds like and where it sits in the stereo field, both decided by its Windows
// virtual-key code alone so that every capture backend classifies keys identically.

#include <cstdint>
#include <string_view>

namespace tocko::host {

// The name of the key's category (keys/key_category.h).
std::string_view categoryForKey(std::uint32_t virtualKey);

// -0.45, 0.0 or +0.45. The left and right sets are ranges of codes, which run alphabetically, so
// several left-hand letters (W, V, X, Z) sit in the centre.
double panForKey(std::uint32_t virtualKey);

}  // namespace tocko::host
