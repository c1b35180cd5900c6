#include "channel/method_channel.h"

#include "channel/standard_codec.h"
#include "channel/window_protocol.h"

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

void MethodChannel::sendKeyEvent(const KeyEvent& event) {
    if (const std::optional<FixedMessage> message = encodeKeyEvent(event)) {
        messenger_.sendEvent(name_, message->view());
        return;
    }
    invokeMethod(window::kKeyboardEvent, keyEventArgument(event));
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) {
    handlers_->call = handler ? std::make_shared<const MethodCallHandler>(std::move(handler)) : nullptr;
    installHandlers();
}

void MethodChannel::setKeyEventHandler(KeyEventHandler handler) {
    handlers_->key = handler ? std::make_shared<const KeyEventHandler>(std::move(handler)) : nullptr;
    installHandlers();
}

void MethodChannel::installHandlers() {
    handlerInstalled_ = handlers_->call || handlers_->key;
    if (!handlerInstalled_) {
        messenger_.setMessageHandler(name_, {});
        return;
    }
    messenger_.setMessageHandler(name_, [handlers = handlers_](ByteView message, BinaryReply binaryReply) {
        const MethodReply reply(std::move(binaryReply));
        if (const std::shared_ptr<const KeyEventHandler> keyHandler = handlers->key) {
            if (const std::optional<KeyEvent> event = decodeKeyEvent(message)) {
                try {
                    (*keyHandler)(*event, reply);
                } catch (const std::exception& e) {
                    reply.error(kHandlerFailed, e.what());
                }
                return;
            }
        }
        // Without a call handler the call ends unanswered: "not implemented".
        const std::shared_ptr<const MethodCallHandler> handler = handlers->call;
        if (!handler) return;
        MethodCall call;
        try {
            call = decodeMethodCall(message);
        } catch (const CodecError& e) {
            reply.error(kMalformedMessage, e.what());
            return;
        }
        try {
            (*handler)(call, reply);
        } catch (const std::exception& e) {
            reply.error(kHandlerFailed, e.what());
        }
    });
}

}  // namespace tocko::channel
