#include "host/key_classification.h"

#include "keys/key_category.h"

namespace tocko::host {

namespace {
constexpr double kLeftPan = -0.45;
constexpr double kRightPan = 0.45;

bool inRange(std::uint32_t code, std::uint32_t first, std::uint32_t last) {
    return code >= first && code <= last;
}
}  // namespace

std::string_view categoryForKey(std::uint32_t virtualKey) { return keys::keyCategoryName(keys::keyCategoryOf(virtualKey)); }

double panForKey(std::uint32_t virtualKey) {
    if (inRange(virtualKey, 0x31, 0x35) || inRange(virtualKey, 0x41, 0x47) ||
        inRange(virtualKey, 0x51, 0x54))
        return kLeftPan;
    if (inRange(virtualKey, 0x48, 0x4C)) return kRightPan;
    return 0.0;
}

}  // namespace tocko::host
