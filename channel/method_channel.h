#pragma once
// A named channel of method calls over one messenger endpoint: calls go out with
// `invokeMethod`, incoming calls reach the installed handler. Messages are encoded with the
// standard codec; an incoming message that cannot be decoded is answered with an error reply
// and never reaches the handler.
//
// Key events have a fixed form of their own (key_event.h): sent through the messenger's event
// lane and, when a key event handler is installed, decoded without allocating and handed to it
// instead of the call handler.

#include "channel/binary_messenger.h"
#include "channel/key_event.h"
#include "channel/method_reply.h"
#include "channel/method_result.h"

#include <functional>
#include <string>
#include <string_view>

namespace tocko::channel {

// Error codes of the channel machinery itself (the handlers' own codes come from the protocol).
inline constexpr std::string_view kMalformedMessage = "malformed_message";
inline constexpr std::string_view kHandlerFailed = "handler_failed";
inline constexpr std::string_view kUnencodableReply = "unencodable_reply";

using MethodCallHandler = std::function<void(const MethodCall& call, MethodReply reply)>;
using ResultCallback = std::function<void(MethodResult result)>;
using KeyEventHandler = std::function<void(const KeyEvent& event, const MethodReply& reply)>;

class MethodChannel {
public:
    // Keeps its own handle on the messenger's endpoint: once the link is closed, calls are
    // answered "not implemented" at once.
    MethodChannel(const BinaryMessenger& messenger, std::string_view name);
    MethodChannel(const MethodChannel&) = delete;
    MethodChannel& operator=(const MethodChannel&) = delete;
    // Removes the handler this channel installed, so that nothing calls into a dead owner.
    ~MethodChannel();

    const std::string& name() const { return name_; }

    // Throws CodecError when the argument has no byte form. `callback` may be empty (events).
    void invokeMethod(std::string_view method, const Value& argument = {}, ResultCallback callback = {});

    // The key event, answered by nobody; a category the fixed form cannot carry goes as a general
    // call with the same entries.
    void sendKeyEvent(const KeyEvent& event);

    // An empty handler removes it; calls delivered from then on are answered "not implemented".
    // A handler that throws answers its call with a "handler_failed" error, unless it already
    // replied.
    void setMethodCallHandler(MethodCallHandler handler);
    // Key events in their fixed form go here while it is installed; other key events, and all of
    // them once it is removed, go to the call handler. Thrown errors are answered as there.
    void setKeyEventHandler(KeyEventHandler handler);

private:
    // Held through shared pointers so that a handler can replace or remove itself while it runs.
    struct Handlers {
        std::shared_ptr<const MethodCallHandler> call;
        std::shared_ptr<const KeyEventHandler> key;
    };

    void installHandlers();

    BinaryMessenger messenger_;
    std::string name_;
    std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
    bool handlerInstalled_ = false;
};

}  // namespace tocko::channel
