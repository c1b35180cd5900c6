#include "channel/binary_messenger.h"

#include <map>
#include <utility>

namespace tocko::channel {

struct BinaryMessenger::Endpoint {
    explicit Endpoint(Poster p) : poster(std::move(p)) {}

    Poster poster;
    // Held through shared pointers so that a handler can replace or remove itself while it runs.
    std::map<std::string, std::shared_ptr<const MessageHandler>, std::less<>> handlers;
};

void BinaryMessenger::send(std::string_view channel, ByteView message, ReplyHandler onReply) const {
    const auto own = self_.lock();
    if (!own) {
        // The link is closed and there is no loop left to answer on.
        if (onReply) onReply(ByteView{});
        return;
    }
    // The reply is posted to the sender's loop, and dropped if the sender has gone meanwhile.
    BinaryReply::Sender answer = [sender = self_, onReply = std::move(onReply)](Bytes reply) {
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

void BinaryMessenger::setMessageHandler(std::string_view channel, MessageHandler handler) const {
    const auto own = self_.lock();
    if (!own) return;
    if (handler) {
        own->handlers.insert_or_assign(std::string(channel), std::make_shared<const MessageHandler>(std::move(handler)));
    } else if (const auto found = own->handlers.find(channel); found != own->handlers.end()) {
        own->handlers.erase(found);
    }
}

MessengerPair::MessengerPair(Poster hostPoster, Poster appPoster)
    : hostEndpoint_(std::make_shared<BinaryMessenger::Endpoint>(std::move(hostPoster))),
      appEndpoint_(std::make_shared<BinaryMessenger::Endpoint>(std::move(appPoster))),
      host_(hostEndpoint_, appEndpoint_),
      app_(appEndpoint_, hostEndpoint_) {}

MessengerPair::~MessengerPair() = default;

}  // namespace tocko::channel
