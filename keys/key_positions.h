#pragma once
// Physical key positions: one table of the keys of a keyboard, each by where it sits. A position
// is named by the Windows virtual-key code a US layout gives the key there (the code the host
// reports, whatever the active layout); pack manifests write it by its KeyboardEvent.code name
// ("KeyQ", "Space", "ArrowUp"); Linux reports it by its evdev code, and Mechvibes packs by its
// libuiohook code (set-1 scan codes, extended keys with 0x0E00 and the arrows from 0xE048).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tocko::keys {

using KeyPosition = std::uint8_t;  // the US virtual-key code; 0 for no known position

// The position's manifest name; empty for a position the table names not.
std::string_view keyPositionName(KeyPosition position);
// The position of a manifest name; none for a name outside the table (names are case-sensitive).
std::optional<KeyPosition> keyPositionNamed(std::string_view name);
// The position of a libuiohook key code (the navigation block also as Windows numbers it, from
// 0xEE47); none for a code the table does not know.
std::optional<KeyPosition> keyPositionOfUiohookCode(int code);
// Every position a libuiohook code names, once each, in the order of their codes' table.
std::vector<KeyPosition> uiohookKeyPositions();
// The US virtual-key code at an evdev key code; 0 when no US key sits there (or it has no code).
std::uint32_t usVirtualKeyAtEvdevCode(unsigned evdevCode);

}  // namespace tocko::keys
