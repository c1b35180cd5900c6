#include "channel/method_channel.h"

#include "channel/standard_codec.h"

#include <exception>
#include <utility>

namespace tocko::channel {

MethodChannel::MethodChannel(const BinaryMessenger& messenger, std::string_view name)
    : messenger_(messenger), name_(name) {}

MethodChannel::~MethodChannel() {
    if (handlerInstalled_) messenger_.setMessageHandler(name_, {});
}

void MethodChannel::invokeMethod(std::string_view method, const Value& argument, ResultCallback callback) {
    const Bytes message = encodeMethodCall(MethodCall{std::string(method), argument});
    if (!callback) {
        messenger_.send(name_, message);
        return;
    }
    messenger_.send(name_, message, [callback = std::move(callback)](ByteView reply) {
        MethodResult result;
        try {
            result = decodeEnvelope(reply);
        } catch (const CodecError& e) {
            result.outcome = MethodError{std::string(kMalformedMessage), e.what(), {}};
        }
        callback(std::move(result));
    });
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) {
    handlerInstalled_ = static_cast<bool>(handler);
    if (!handler) {
        messenger_.setMessageHandler(name_, {});
        return;
    }
    messenger_.setMessageHandler(name_, [handler = std::move(handler)](ByteView message, BinaryReply binaryReply) {
        const MethodReply reply(std::move(binaryReply));
        MethodCall call;
        try {
            call = decodeMethodCall(message);
        } catch (const CodecError& e) {
            reply.error(kMalformedMessage, e.what());
            return;
        }
        try {
            handler(call, reply);
        } catch (const std::exception& e) {
            reply.error(kHandlerFailed, e.what());
        }
    });
}

}  // namespace tocko::channel
