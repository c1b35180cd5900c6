#pragma once
// The answer to one incoming method call, encoded with the standard codec. Copies share one
// answer (see BinaryReply): the first one counts, and an unanswered call ends "not implemented".

#include "channel/binary_reply.h"
#include "channel/method_result.h"

#include <string_view>

namespace tocko::channel {

class MethodReply {
public:
    explicit MethodReply(BinaryReply reply) : reply_(std::move(reply)) {}

    void success(const Value& result = {}) const;
    void error(std::string_view code, std::string_view message, const Value& details = {}) const;
    void notImplemented() const;
    void send(const MethodResult& result) const;

    bool answered() const { return reply_.answered(); }
    // False for an event: nobody reads its answer, so none is encoded.
    bool wanted() const { return reply_.wanted(); }

private:
    BinaryReply reply_;
};

}  // namespace tocko::channel
