#include "channel/binary_messenger.h"

#include <map>
#include <utility>

namespace tocko::channel {

struct BinaryMessenger::Endpoint {
    Poster poster;
    // Held through shared pointers so that a handler can replace or remove itself while it runs.
    std::map<std::string, std::shared_ptr<const MessageHandler>, std::less<>> handlers;
};

BinaryMessenger::BinaryMessenger(Poster poster) : self_(std::make_shared<Endpoint>()) {
    self_->poster = std::move(poster);
}

BinaryMessenger::~BinaryMessenger() = default;

void BinaryMessenger::connect(BinaryMessenger& peer) {
    peer_ = peer.self_;
    peer.peer_ = self_;
}

void BinaryMessenger::send(std::string_view channel, ByteView message, ReplyHandler onReply) {
    std::weak_ptr<Endpoint> sender = self_;
    // The reply is posted to the sender's loop, and dropped if the sender has gone meanwhile.
    BinaryReply::Sender answer = [sender, onReply = std::move(onReply)](Bytes reply) {
        if (!onReply) return;
        const auto endpoint = sender.lock();
        if (!endpoint) return;
        endpoint->poster([sender, onReply, reply = std::move(reply)] {
            if (sender.lock()) onReply(reply);
        });
    };

    const auto receiver = peer_.lock();
    if (!receiver) {
        // Nobody listens: the reply going out of scope unanswered says "not implemented".
        const BinaryReply unanswered(std::move(answer));
        return;
    }
    receiver->poster([target = peer_, channel = std::string(channel), message = Bytes(message.begin(), message.end()),
                      answer = std::move(answer)] {
        BinaryReply reply(answer);
        const auto endpoint = target.lock();
        if (!endpoint) return;
        const auto found = endpoint->handlers.find(channel);
        if (found == endpoint->handlers.end()) return;
        const std::shared_ptr<const MessageHandler> handler = found->second;
        (*handler)(message, std::move(reply));
    });
}

void BinaryMessenger::setMessageHandler(std::string_view channel, MessageHandler handler) {
    if (handler) {
        self_->handlers.insert_or_assign(std::string(channel), std::make_shared<const MessageHandler>(std::move(handler)));
    } else if (const auto found = self_->handlers.find(channel); found != self_->handlers.end()) {
        self_->handlers.erase(found);
    }
}

MessengerPair::MessengerPair(Poster hostPoster, Poster appPoster)
    : host_(std::move(hostPoster)), app_(std::move(appPoster)) {
    host_.connect(app_);
}

}  // namespace tocko::channel
