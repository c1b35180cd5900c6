// Feeds arbitrary bytes to the call and envelope decoders. Besides the sanitizers' findings, it
// fails when an accepted message does not re-encode to exactly the same bytes (the codec is
// canonical) or when re-encoding a decoded value throws.

#include "channel/standard_codec.h"

#include <cstdlib>
#include <optional>

using namespace tocko::channel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView bytes(data, size);

    std::optional<MethodCall> call;
    try {
        call = decodeMethodCall(bytes);
    } catch (const CodecError&) {
    }
    if (call && encodeMethodCall(*call) != Bytes(bytes.begin(), bytes.end())) std::abort();

    std::optional<MethodResult> result;
    try {
        result = decodeEnvelope(bytes);
    } catch (const CodecError&) {
    }
    if (result && encodeEnvelope(*result) != Bytes(bytes.begin(), bytes.end())) std::abort();
    return 0;
}
