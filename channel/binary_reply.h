#pragma once
// The right to answer one delivered message. Copies share it: the first answer is delivered and
// any later one is ignored, and when the last copy goes away unanswered the sender receives the
// empty "not implemented" reply, so every message is answered exactly once.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tocko::channel {

class BinaryReply {
public:
    using Sender = std::function<void(std::vector<std::uint8_t>)>;

    // An empty sender: nobody waits for the answer (an event), so answering costs nothing.
    explicit BinaryReply(Sender sender);

    void send(std::vector<std::uint8_t> reply) const;
    bool answered() const;
    // False when nobody reads the answer.
    bool wanted() const { return state_ != nullptr; }

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace tocko::channel
