#include "channel/binary_messenger.h"

#include <array>
#include <cstring>
#include <deque>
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
    std::uint64_t order;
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
        return waker && queued < ring.size() && channel.size() <= kSlotName && message.size() <= kSlotMessage;
    }

    // Runs `task` on this endpoint's loop after everything sent to it before: through its own
    // queue when it has a waker, so one wake delivers events and messages alike.
    void post(std::function<void()> task) {
        if (!waker) {
            poster(std::move(task));
            return;
        }
        messages.push_back({nextOrder++, std::move(task)});
        wake();
    }

    void queue(std::string_view channel, ByteView message) {
        EventSlot& slot = ring[(first + queued) % ring.size()];
        slot.order = nextOrder++;
        std::memcpy(slot.name.data(), channel.data(), channel.size());
        slot.nameSize = channel.size();
        std::memcpy(slot.message.data(), message.data(), message.size());
        slot.messageSize = message.size();
        ++queued;
        wake();
    }

    void wake() {
        if (wakePending) return;
        wakePending = true;
        waker();
    }

    // Delivers what waits, events and messages in the order they were sent, and what is sent
    // here meanwhile (a reply, the event a call answers with), so a round trip costs one wake.
    void drain() {
        wakePending = false;
        for (;;) {
            if (queued != 0 && (messages.empty() || ring[first].order < messages.front().order)) {
                // Copied out first: a handler may queue another event into the ring.
                const EventSlot slot = ring[first];
                first = (first + 1) % ring.size();
                --queued;
                deliver({slot.name.data(), slot.nameSize}, {slot.message.data(), slot.messageSize}, BinaryReply({}));
            } else if (!messages.empty()) {
                const std::function<void()> task = std::move(messages.front().task);
                messages.pop_front();
                task();
            } else {
                return;
            }
        }
    }

    Poster poster;
    // Held through shared pointers so that a handler can replace or remove itself while it runs.
    std::map<std::string, std::shared_ptr<const MessageHandler>, std::less<>> handlers;

    // The event lane and the message queue, both unused without a waker. Every entry carries
    // its place in the sending order, so neither kind overtakes the other.
    struct Message {
        std::uint64_t order;
        std::function<void()> task;
    };
    Waker waker;
    std::vector<EventSlot> ring;
    std::size_t first = 0;
    std::size_t queued = 0;
    std::deque<Message> messages;
    std::uint64_t nextOrder = 0;
    bool wakePending = false;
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
            endpoint->post([sender, onReply, reply = std::move(reply)] {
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
    receiver->post([target = peer_, channel = std::string(channel), message = Bytes(message.begin(), message.end()),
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
