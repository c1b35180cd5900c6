#include "channel/key_event.h"

#include "channel/window_protocol.h"

#include <bit>
#include <cstring>

namespace tocko::channel {
namespace {

// Tags of the standard codec's layout (see standard_codec.h).
constexpr std::uint8_t kFalse = 0x01;
constexpr std::uint8_t kTrue = 0x02;
constexpr std::uint8_t kInt32 = 0x03;
constexpr std::uint8_t kFloat64 = 0x05;
constexpr std::uint8_t kText = 0x06;
constexpr std::uint8_t kMap = 0x08;

// Every text here is shorter than 128 bytes, so its size is one byte.
class FixedWriter {
public:
    explicit FixedWriter(FixedMessage& out) : out_(out) {}

    void byte(std::uint8_t b) { out_.bytes[out_.size++] = b; }
    void text(std::string_view s) {
        byte(kText);
        byte(static_cast<std::uint8_t>(s.size()));
        std::memcpy(out_.bytes.data() + out_.size, s.data(), s.size());
        out_.size += s.size();
    }
    template <class T> void fixed(T number) {
        const auto bits = static_cast<std::make_unsigned_t<T>>(number);
        for (std::size_t i = 0; i < sizeof(T); ++i) byte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

private:
    FixedMessage& out_;
};

class FixedReader {
public:
    explicit FixedReader(ByteView bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ == bytes_.size(); }
    bool byte(std::uint8_t expected) { return pos_ < bytes_.size() && bytes_[pos_] == expected && (++pos_, true); }
    std::optional<std::uint8_t> anyByte() {
        if (pos_ >= bytes_.size()) return std::nullopt;
        return bytes_[pos_++];
    }
    bool text(std::string_view expected) {
        if (!byte(kText) || !byte(static_cast<std::uint8_t>(expected.size()))) return false;
        if (bytes_.size() - pos_ < expected.size()) return false;
        if (std::memcmp(bytes_.data() + pos_, expected.data(), expected.size()) != 0) return false;
        pos_ += expected.size();
        return true;
    }
    // One of the known names, as the static text it matches.
    std::optional<std::string_view> knownText(const std::array<std::string_view, 4>& names) {
        for (const std::string_view name : names) {
            const std::size_t start = pos_;
            if (text(name)) return name;
            pos_ = start;
        }
        return std::nullopt;
    }
    template <class T> std::optional<T> fixed() {
        if (bytes_.size() - pos_ < sizeof(T)) return std::nullopt;
        std::make_unsigned_t<T> bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<std::make_unsigned_t<T>>(bytes_[pos_ + i]) << (8 * i);
        pos_ += sizeof(T);
        return static_cast<T>(bits);
    }

private:
    ByteView bytes_;
    std::size_t pos_ = 0;
};

bool isKnownCategory(std::string_view category) {
    for (const std::string_view known : kKeyEventCategories)
        if (known == category) return true;
    return false;
}

}  // namespace

Value keyEventArgument(const KeyEvent& event) {
    Map entries{{"category", event.category}, {"down", event.down}, {"pan", event.pan}};
    if (event.position != 0) entries.emplace_back("key", static_cast<std::int32_t>(event.position));
    return entries;
}

std::optional<FixedMessage> encodeKeyEvent(const KeyEvent& event) {
    if (!isKnownCategory(event.category)) return std::nullopt;
    FixedMessage message;
    FixedWriter w(message);
    w.text(window::kKeyboardEvent);
    w.byte(kMap);
    w.byte(event.position != 0 ? 4 : 3);
    w.text("category");
    w.text(event.category);
    w.text("down");
    w.byte(event.down ? kTrue : kFalse);
    w.text("pan");
    w.byte(kFloat64);
    w.fixed(std::bit_cast<std::uint64_t>(event.pan));
    if (event.position != 0) {
        w.text("key");
        w.byte(kInt32);
        w.fixed(static_cast<std::int32_t>(event.position));
    }
    return message;
}

std::optional<KeyEvent> decodeKeyEvent(ByteView message) {
    FixedReader r(message);
    if (!r.text(window::kKeyboardEvent) || !r.byte(kMap)) return std::nullopt;
    const std::optional<std::uint8_t> entries = r.anyByte();
    if (entries != 3 && entries != 4) return std::nullopt;

    KeyEvent event;
    if (!r.text("category")) return std::nullopt;
    const std::optional<std::string_view> category = r.knownText(kKeyEventCategories);
    if (!category) return std::nullopt;
    event.category = *category;

    if (!r.text("down")) return std::nullopt;
    if (r.byte(kTrue))
        event.down = true;
    else if (!r.byte(kFalse))
        return std::nullopt;

    if (!r.text("pan") || !r.byte(kFloat64)) return std::nullopt;
    const std::optional<std::uint64_t> pan = r.fixed<std::uint64_t>();
    if (!pan) return std::nullopt;
    event.pan = std::bit_cast<double>(*pan);

    if (entries == 4) {
        if (!r.text("key") || !r.byte(kInt32)) return std::nullopt;
        const std::optional<std::int32_t> key = r.fixed<std::int32_t>();
        // Outside 1..255 the general reading of the event is "no position"; such events are rare
        // enough to leave to it.
        if (!key || *key < 1 || *key > 255) return std::nullopt;
        event.position = static_cast<std::uint8_t>(*key);
    }
    if (!r.atEnd()) return std::nullopt;
    return event;
}

}  // namespace tocko::channel
