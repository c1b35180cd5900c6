#include "channel/standard_codec.h"

#include <bit>
#include <string>
#include <type_traits>

namespace tocko::channel {
namespace {

enum Tag : std::uint8_t {
    kNull = 0x00,
    kFalse = 0x01,
    kTrue = 0x02,
    kInt32 = 0x03,
    kInt64 = 0x04,
    kFloat64 = 0x05,
    kText = 0x06,
    kList = 0x07,
    kMap = 0x08,
};

enum EnvelopeTag : std::uint8_t { kSuccess = 0x00, kError = 0x01 };

constexpr std::size_t kMaxSizeBytes = 5;

// Overlong forms, surrogates and code points above U+10FFFF are all refused, so text that
// passes can be handed to any UTF-8 consumer (QString, the Win32 wide APIs) unchanged.
bool isWellFormedUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint8_t low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (n - i < length) return false;
        const auto second = static_cast<std::uint8_t>(text[i + 1]);
        if (second < low || second > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if (next < 0x80 || next > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

class Writer {
public:
    explicit Writer(std::size_t expected) { bytes_.reserve(expected); }

    void byte(std::uint8_t b) { bytes_.push_back(b); }

    template <class T> void fixed(T number) {
        using U = std::make_unsigned_t<T>;
        const auto bits = static_cast<U>(number);
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    void size(std::size_t n) {
        if (n > 0xFFFFFFFFu) throw CodecError("Collection or text too large to encode: " + std::to_string(n) + ".");
        do {
            std::uint8_t group = n & 0x7F;
            n >>= 7;
            if (n != 0) group |= 0x80;
            bytes_.push_back(group);
        } while (n != 0);
    }

    void text(std::string_view s) {
        if (!isWellFormedUtf8(s)) throw CodecError("Text is not well-formed UTF-8.");
        byte(kText);
        size(s.size());
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }

    void value(const Value& v, int depth) {
        std::visit([&](const auto& x) { write(x, depth); }, v.storage());
    }

    Bytes take() { return std::move(bytes_); }

private:
    void write(std::monostate, int) { byte(kNull); }
    void write(bool b, int) { byte(b ? kTrue : kFalse); }
    void write(std::int32_t i, int) {
        byte(kInt32);
        fixed(i);
    }
    void write(std::int64_t i, int) {
        byte(kInt64);
        fixed(i);
    }
    void write(double d, int) {
        byte(kFloat64);
        fixed(std::bit_cast<std::uint64_t>(d));
    }
    void write(const std::string& s, int) { text(s); }
    void write(const List& list, int depth) {
        enter(depth);
        byte(kList);
        size(list.size());
        for (const Value& item : list) value(item, depth + 1);
    }
    void write(const Map& map, int depth) {
        enter(depth);
        byte(kMap);
        size(map.size());
        for (const auto& [key, item] : map) {
            value(key, depth + 1);
            value(item, depth + 1);
        }
    }

    static void enter(int depth) {
        if (depth >= kMaxDepth)
            throw CodecError("Value nests deeper than " + std::to_string(kMaxDepth) + " levels.");
    }

    Bytes bytes_;
};

class Reader {
public:
    explicit Reader(ByteView bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ == bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    std::uint8_t byte() {
        need(1);
        return bytes_[pos_++];
    }

    template <class T> T fixed() {
        need(sizeof(T));
        std::make_unsigned_t<T> bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<std::make_unsigned_t<T>>(bytes_[pos_ + i]) << (8 * i);
        pos_ += sizeof(T);
        return static_cast<T>(bits);
    }

    // A count of elements that each take at least `minBytesEach` bytes: anything the remaining
    // bytes cannot hold is refused here, before a container is sized for it.
    std::size_t size(std::size_t minBytesEach) {
        const std::size_t start = pos_;
        std::uint64_t n = 0;
        for (std::size_t i = 0;; ++i) {
            if (i == kMaxSizeBytes) fail("Size at offset " + std::to_string(start) + " is longer than 5 bytes.");
            const std::uint8_t group = byte();
            n |= static_cast<std::uint64_t>(group & 0x7F) << (7 * i);
            if ((group & 0x80) == 0) {
                if (group == 0 && i > 0) fail("Size at offset " + std::to_string(start) + " is not in its shortest form.");
                break;
            }
        }
        if (n > 0xFFFFFFFFu) fail("Size at offset " + std::to_string(start) + " exceeds 32 bits.");
        if (n > remaining() / minBytesEach)
            fail("Size " + std::to_string(n) + " at offset " + std::to_string(start) + " exceeds the " +
                 std::to_string(remaining()) + " bytes that remain.");
        return static_cast<std::size_t>(n);
    }

    std::string textPayload() {
        const std::size_t n = size(1);
        const std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        if (!isWellFormedUtf8(s)) fail("Text at offset " + std::to_string(pos_) + " is not well-formed UTF-8.");
        pos_ += n;
        return std::string(s);
    }

    std::string text(const char* what) {
        const std::size_t at = pos_;
        if (byte() != kText) fail(std::string(what) + " at offset " + std::to_string(at) + " is not text.");
        return textPayload();
    }

    Value value(int depth) {
        const std::size_t at = pos_;
        const std::uint8_t tag = byte();
        switch (tag) {
        case kNull: return Value();
        case kFalse: return Value(false);
        case kTrue: return Value(true);
        case kInt32: return Value(fixed<std::int32_t>());
        case kInt64: return Value(fixed<std::int64_t>());
        case kFloat64: return Value(std::bit_cast<double>(fixed<std::uint64_t>()));
        case kText: return Value(textPayload());
        case kList: {
            enter(depth, at);
            List list(size(1));
            for (Value& item : list) item = value(depth + 1);
            return Value(std::move(list));
        }
        case kMap: {
            enter(depth, at);
            Map map(size(2));
            for (auto& [key, item] : map) {
                key = value(depth + 1);
                item = value(depth + 1);
            }
            return Value(std::move(map));
        }
        default: fail("Unknown value tag " + std::to_string(tag) + " at offset " + std::to_string(at) + ".");
        }
    }

    void expectEnd(const char* what) {
        if (!atEnd())
            fail(std::to_string(remaining()) + " bytes of trailing garbage after the " + what + ".");
    }

    [[noreturn]] static void fail(const std::string& why) { throw CodecError(why); }

private:
    void need(std::size_t n) const {
        if (remaining() < n)
            fail("Message truncated at offset " + std::to_string(pos_) + ": " + std::to_string(n) +
                 " bytes needed, " + std::to_string(remaining()) + " left.");
    }

    static void enter(int depth, std::size_t at) {
        if (depth >= kMaxDepth)
            fail("Value at offset " + std::to_string(at) + " nests deeper than " + std::to_string(kMaxDepth) +
                 " levels.");
    }

    ByteView bytes_;
    std::size_t pos_ = 0;
};

// A guess that covers small calls in one allocation.
constexpr std::size_t kTypicalMessageSize = 64;

}  // namespace

Bytes encodeValue(const Value& value) {
    Writer w(kTypicalMessageSize);
    w.value(value, 0);
    return w.take();
}

Value decodeValue(ByteView bytes) {
    Reader r(bytes);
    Value v = r.value(0);
    r.expectEnd("value");
    return v;
}

Bytes encodeMethodCall(const MethodCall& call) {
    Writer w(kTypicalMessageSize);
    w.text(call.method);
    w.value(call.argument, 0);
    return w.take();
}

MethodCall decodeMethodCall(ByteView bytes) {
    Reader r(bytes);
    MethodCall call;
    call.method = r.text("Method name");
    call.argument = r.value(0);
    r.expectEnd("method call");
    return call;
}

Bytes encodeSuccessEnvelope(const Value& result) {
    Writer w(kTypicalMessageSize);
    w.byte(kSuccess);
    w.value(result, 0);
    return w.take();
}

Bytes encodeErrorEnvelope(std::string_view code, std::string_view message, const Value& details) {
    Writer w(kTypicalMessageSize);
    w.byte(kError);
    w.text(code);
    w.text(message);
    w.value(details, 0);
    return w.take();
}

Bytes encodeNotImplementedEnvelope() { return {}; }

Bytes encodeEnvelope(const MethodResult& result) {
    if (const Value* value = result.successValue()) return encodeSuccessEnvelope(*value);
    if (const MethodError* error = result.error())
        return encodeErrorEnvelope(error->code, error->message, error->details);
    return encodeNotImplementedEnvelope();
}

MethodResult decodeEnvelope(ByteView bytes) {
    if (bytes.empty()) return MethodResult{NotImplemented{}};
    Reader r(bytes);
    const std::uint8_t kind = r.byte();
    MethodResult result;
    if (kind == kSuccess) {
        result.outcome = r.value(0);
    } else if (kind == kError) {
        MethodError error;
        error.code = r.text("Error code");
        error.message = r.text("Error message");
        error.details = r.value(0);
        result.outcome = std::move(error);
    } else {
        Reader::fail("Unknown envelope kind " + std::to_string(kind) + ".");
    }
    r.expectEnd("envelope");
    return result;
}

}  // namespace tocko::channel
