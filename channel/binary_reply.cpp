#include "channel/binary_reply.h"

#include <utility>

namespace tocko::channel {

struct BinaryReply::State {
    Sender sender;
    bool answered = false;

    explicit State(Sender s) : sender(std::move(s)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    ~State() {
        if (answered) return;
        // A destructor must not throw; a reply that cannot even be posted is lost with its sender.
        try {
            sender({});
        } catch (...) {
        }
    }
};

BinaryReply::BinaryReply(Sender sender)
    : state_(sender ? std::make_shared<State>(std::move(sender)) : nullptr) {}

void BinaryReply::send(std::vector<std::uint8_t> reply) const {
    if (!state_ || state_->answered) return;
    state_->answered = true;
    state_->sender(std::move(reply));
}

bool BinaryReply::answered() const { return state_ && state_->answered; }

}  // namespace tocko::channel
