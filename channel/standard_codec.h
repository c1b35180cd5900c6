#pragma once
// The standard method codec: the byte form of values, method calls and reply envelopes on a
// channel. Both ends of the window channel encode and decode with it.
//
// Layout (all multi-byte numbers little-endian):
//
//   value    := tag payload
//     0x00  null       no payload
//     0x01  false      no payload
//     0x02  true       no payload
//     0x03  int32      4 bytes, two's complement
//     0x04  int64      8 bytes, two's complement
//     0x05  float64    8 bytes, IEEE 754 binary64 (bit pattern kept, NaN payloads too)
//     0x06  text       size, then size bytes of well-formed UTF-8
//     0x07  list       size, then size values
//     0x08  map        size, then size pairs: key value, then entry value (order kept)
//   size     := unsigned LEB128 of at most 5 bytes, value at most 0xFFFFFFFF, in its shortest
//               form (no redundant trailing zero groups)
//
//   call     := text value (method name) then value (the one argument; null when absent)
//
//   envelope := empty                          not implemented
//             | 0x00 value                     success
//             | 0x01 text text value           error: code, message, details
//
// Nothing may follow the last value of a message. Lists and maps nest at most kMaxDepth deep.
// Every encoding is canonical: decoding accepted bytes and encoding the result gives the same
// bytes back. Each length is checked against the bytes that remain before anything is allocated,
// so a message can never make the decoder reserve more than its own size warrants.

#include "channel/method_result.h"
#include "channel/value.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tocko::channel {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// A message that does not follow the layout above, or a value that cannot be put into it.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxDepth = 64;

Bytes encodeValue(const Value& value);
Value decodeValue(ByteView bytes);

Bytes encodeMethodCall(const MethodCall& call);
MethodCall decodeMethodCall(ByteView bytes);

Bytes encodeSuccessEnvelope(const Value& result);
Bytes encodeErrorEnvelope(std::string_view code, std::string_view message, const Value& details = {});
Bytes encodeNotImplementedEnvelope();
Bytes encodeEnvelope(const MethodResult& result);
MethodResult decodeEnvelope(ByteView bytes);

}  // namespace tocko::channel
