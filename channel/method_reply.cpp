#include "channel/method_reply.h"

#include "channel/method_channel.h"
#include "channel/standard_codec.h"

namespace tocko::channel {

void MethodReply::send(const MethodResult& result) const {
    if (!reply_.wanted() || reply_.answered()) return;
    Bytes envelope;
    try {
        envelope = encodeEnvelope(result);
    } catch (const CodecError& e) {
        // A result that has no byte form (text that is not UTF-8, nesting too deep) still gets
        // an answer the caller can read.
        envelope = encodeErrorEnvelope(kUnencodableReply, e.what());
    }
    reply_.send(std::move(envelope));
}

void MethodReply::success(const Value& result) const { send(MethodResult{result}); }

void MethodReply::error(std::string_view code, std::string_view message, const Value& details) const {
    send(MethodResult{MethodError{std::string(code), std::string(message), details}});
}

void MethodReply::notImplemented() const { send(MethodResult{NotImplemented{}}); }

}  // namespace tocko::channel
