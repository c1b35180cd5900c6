#pragma once
// Physical key positions. A position is named by the Windows virtual-key code that a US layout
// gives the key there (the code the host reports, whatever the active layout), and written in
// pack manifests by its KeyboardEvent.code name ("KeyQ", "Space", "ArrowUp"), which says where the
// key is rather than what it types.

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace tocko {

using KeyPosition = std::uint8_t;  // the US virtual-key code; 0 for no known position

// The position's manifest name; empty for a position outside the table.
QString keyPositionName(KeyPosition position);
// The position of a manifest name; none for a name outside the table (names are case-sensitive).
std::optional<KeyPosition> keyPositionNamed(const QString& name);
// The position of a libuiohook key code (set-1 scan codes, extended keys with 0x0E00 and the
// arrows from 0xE048, the navigation block as Windows numbers it from 0xEE47); none for a code the
// table does not know.
std::optional<KeyPosition> keyPositionOfUiohookCode(int code);
// Every position a libuiohook code names, once each, in the table's order.
QList<KeyPosition> uiohookKeyPositions();

}  // namespace tocko
