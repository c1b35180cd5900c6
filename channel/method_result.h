#pragma once
// The answer to one method call: a success value, an error, or "not implemented" (nobody
// handles the method). Every call on a channel ends in exactly one of these.

#include "channel/value.h"

#include <string>
#include <variant>

namespace tocko::channel {

struct MethodError {
    std::string code;
    std::string message;
    Value details;

    friend bool operator==(const MethodError&, const MethodError&) = default;
};

struct NotImplemented {
    friend bool operator==(const NotImplemented&, const NotImplemented&) = default;
};

struct MethodResult {
    std::variant<Value, MethodError, NotImplemented> outcome;

    const Value* successValue() const { return std::get_if<Value>(&outcome); }
    const MethodError* error() const { return std::get_if<MethodError>(&outcome); }
    bool isNotImplemented() const { return std::holds_alternative<NotImplemented>(outcome); }

    friend bool operator==(const MethodResult&, const MethodResult&) = default;
};

}  // namespace tocko::channel
