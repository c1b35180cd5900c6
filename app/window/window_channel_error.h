#pragma once
// How a failed window channel call reaches the application: the host's error reply, or the
// empty reply of a method that nobody on the other side implements.

#include "channel/value.h"

#include <stdexcept>
#include <string>

namespace tocko {

class WindowChannelError : public std::runtime_error {
public:
    WindowChannelError(std::string code, std::string message, channel::Value details = {})
        : std::runtime_error(code + ": " + message), code_(std::move(code)), message_(std::move(message)),
          details_(std::move(details)) {}

    const std::string& code() const { return code_; }
    const std::string& message() const { return message_; }
    const channel::Value& details() const { return details_; }

private:
    std::string code_;
    std::string message_;
    channel::Value details_;
};

class WindowMethodNotImplemented : public WindowChannelError {
public:
    explicit WindowMethodNotImplemented(const std::string& method)
        : WindowChannelError("not_implemented", "The host does not implement \"" + method + "\".") {}
};

}  // namespace tocko
