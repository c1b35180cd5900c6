#include "channel/binary_messenger.h"

#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace tocko::channel {
namespace {

// One event in the lane: the channel's name and the message. The window channel's key events are
// under 80 bytes; 256 slots hold far more keys than anyone types between two turns of the loop,
// and an event that finds the ring full goes the general way.
constexpr std::size_t kSlotName = 32;
constexpr std::size_t kSlotMessage = 96;
constexpr std::size_t kSlots = 256;

struct EventSlot {
    std::array<char, kSlotName> name;
    std::array<std::uint8_t, kSlotMessage> message;
    std::size_t nameSize;
    std::size_t messageSize;
};

}  // namespace

struct BinaryMessenger::Endpoint {
    explicit Endpoint(Poster p) : poster(std::move(p)) {}

    void deliver(std::string_view channel, ByteView message, BinaryReply reply) {
        const auto found = handlers.find(channel);
        if (found == handlers.end()) return;
        const std::shared_ptr<const MessageHandler> handler = found->second;
        (*handler)(message, std::move(reply));
    }

    bool laneTakes(std::string_view channel, ByteView message) const {
        return waker && !laneClosed && queued < ring.size() && channel.size() <= kSlotName &&
               message.size() <= kSlotMessage;
    }

    void queue(std::string_view channel, ByteView message) {
        EventSlot& slot = ring[(first + queued) % ring.size()];
        std::memcpy(slot.name.data(), channel.data(), channel.size());
        slot.nameSize = channel.size();
        std::memcpy(slot.message.data(), message.data(), message.size());
        slot.messageSize = message.size();
        ++queued;
        if (!wakePending) {
            wakePending = true;
            waker();
        }
    }

    // Delivers the waiting events, and those queued meanwhile, then opens the lane again.
    void drain() {
        wakePending = false;
        while (queued != 0) {
            // Copied out first: a handler may queue another event into the ring.
            const EventSlot slot = ring[first];
            first = (first + 1) % ring.size();
            --queued;
            deliver({slot.name.data(), slot.nameSize}, {slot.message.data(), slot.messageSize}, BinaryReply({}));
        }
        laneClosed = false;
    }

    Poster poster;
    // Held through shared pointers so that a handler can replace or remove itself while it runs.
    std::map<std::string, std::shared_ptr<const MessageHandler>, std::less<>> handlers;

    // The event lane; empty without a waker.
    Waker waker;
    std::vector<EventSlot> ring;
    std::size_t first = 0;
    std::size_t queued = 0;
    bool wakePending = false;
    // Set when a message is posted the general way while events wait in the ring: later events
    // then follow it the general way too, until the ring is drained, so none overtakes it.
    bool laneClosed = false;
};

void BinaryMessenger::send(std::string_view channel, ByteView message, ReplyHandler onReply) const {
    const auto own = self_.lock();
    if (!own) {
        // The link is closed and there is no loop left to answer on.
        if (onReply) onReply(ByteView{});
        return;
    }
    // The reply is posted to the sender's loop, and dropped if the sender has gone meanwhile.
    BinaryReply::Sender answer;
    if (onReply) {
        answer = [sender = self_, onReply = std::move(onReply)](Bytes reply) {
            const auto endpoint = sender.lock();
            if (!endpoint) return;
            endpoint->poster([sender, onReply, reply = std::move(reply)] {
                if (sender.lock()) onReply(reply);
            });
        };
    }

    const auto receiver = peer_.lock();
    if (!receiver) {
        // Nobody listens: the reply going out of scope unanswered says "not implemented".
        const BinaryReply unanswered(std::move(answer));
        return;
    }
    if (receiver->queued != 0) receiver->laneClosed = true;
    receiver->poster([target = peer_, channel = std::string(channel), message = Bytes(message.begin(), message.end()),
                      answer = std::move(answer)] {
        BinaryReply reply(answer);
        const auto endpoint = target.lock();
        if (!endpoint) return;
        endpoint->deliver(channel, message, std::move(reply));
    });
}

void BinaryMessenger::sendEvent(std::string_view channel, ByteView message) const {
    if (!self_.expired()) {
        const auto receiver = peer_.lock();
        if (receiver && receiver->laneTakes(channel, message)) {
            receiver->queue(channel, message);
            return;
        }
    }
    send(channel, message);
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

void MessengerPair::openLane(const std::shared_ptr<BinaryMessenger::Endpoint>& endpoint, const WakerFactory& makeWaker) {
    if (!makeWaker) return;
    endpoint->waker = makeWaker([weak = std::weak_ptr(endpoint)] {
        if (const auto alive = weak.lock()) alive->drain();
    });
    if (endpoint->waker) endpoint->ring.resize(kSlots);
}

MessengerPair::MessengerPair(Poster hostPoster, Poster appPoster, WakerFactory hostWaker, WakerFactory appWaker)
    : hostEndpoint_(std::make_shared<BinaryMessenger::Endpoint>(std::move(hostPoster))),
      appEndpoint_(std::make_shared<BinaryMessenger::Endpoint>(std::move(appPoster))),
      host_(hostEndpoint_, appEndpoint_),
      app_(appEndpoint_, hostEndpoint_) {
    openLane(hostEndpoint_, hostWaker);
    openLane(appEndpoint_, appWaker);
}

MessengerPair::~MessengerPair() = default;

}  // namespace tocko::channel
