#pragma once
// The fixed form of the host's key event. Keys are the one message sent many times a second, so
// they skip the general value tree: the host writes the event's bytes into a buffer of fixed size
// and the application reads them back into this struct, neither allocating. The bytes are exactly
// what the standard codec makes of the call "keyboardEvent" with the map {"category", "down",
// "pan"} and, when known, "key" (an int32), so a peer that decodes with the general codec reads
// the same event. Any other shape of key event is left to the general codec.

#include "channel/standard_codec.h"
#include "keys/key_category.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tocko::channel {

// The categories a key event may name in its fixed form.
inline constexpr std::array<std::string_view, 4> kKeyEventCategories = keys::kKeyCategoryNames;

struct KeyEvent {
    std::string_view category;  // one of kKeyEventCategories (points at it when decoded)
    bool down = false;
    double pan = 0.0;
    // The physical key's position, 1..255; 0 when unknown (then no "key" entry is written).
    std::uint8_t position = 0;

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A message of at most kCapacity bytes, held by value.
struct FixedMessage {
    static constexpr std::size_t kCapacity = 96;
    std::array<std::uint8_t, kCapacity> bytes{};
    std::size_t size = 0;

    ByteView view() const { return {bytes.data(), size}; }
};

// The general form: {"category", "down", "pan"}, keys in that order, then "key" when known.
Value keyEventArgument(const KeyEvent& event);

// Null when the category is not one of kKeyEventCategories: such an event needs the general codec.
std::optional<FixedMessage> encodeKeyEvent(const KeyEvent& event);

// The event when the message is a key event in exactly the fixed form; null for anything else,
// well formed or not (the general codec then decides, and refuses what is malformed).
std::optional<KeyEvent> decodeKeyEvent(ByteView message);

}  // namespace tocko::channel
