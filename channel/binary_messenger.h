#pragma once
// Two connected endpoints that carry byte messages on named channels in both directions.
//
// A message is copied when sent and delivered later, in send order, on the receiving endpoint's
// event loop; its reply travels back the same way to the sender's loop. Every message is answered
// exactly once: by its handler, or with the empty "not implemented" reply when no handler is
// installed for the channel or the handler drops its reply unanswered. Destroying the pair closes
// the link: messages and replies still on their way are dropped.
//
// The loops are reached through posters, so this code knows no event-loop library: a poster runs
// the task it is given later, in order, on its endpoint's thread (the host wraps Qt's queued
// invocation; tests use a plain queue). Handlers are installed and run on the endpoint's own
// thread, so nothing here takes a lock.
//
// An endpoint given a waker keeps what is sent to it in queues of its own, and its loop is woken
// once to deliver all that waits, in send order, with whatever is sent to it meanwhile: a call,
// its reply and the events it causes then share one turn of the loop instead of one each. Events
// (messages nobody answers) take a lane there that allocates nothing: small ones are copied into
// a ring of fixed slots. This needs both endpoints on one thread (the queues are not shared
// across threads); without a waker everything goes through the endpoint's poster.

#include "channel/binary_reply.h"
#include "channel/standard_codec.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tocko::channel {

using Poster = std::function<void(std::function<void()>)>;
using MessageHandler = std::function<void(ByteView message, BinaryReply reply)>;
using ReplyHandler = std::function<void(ByteView reply)>;
// Asks the endpoint's loop to call the drain it was made for, later, without allocating. It is
// called again only once that drain has started.
using Waker = std::function<void()>;
using WakerFactory = std::function<Waker(std::function<void()> drain)>;

// A handle on one endpoint of a MessengerPair. Copies are cheap and all act on the same
// endpoint; they stay safe to use after the pair is gone: handlers can no longer be installed,
// and a message sent then is answered "not implemented" at once, inside send.
class BinaryMessenger {
public:
    // `onReply` may be empty for messages whose answer nobody reads (events).
    void send(std::string_view channel, ByteView message, ReplyHandler onReply = {}) const;

    // As send with no reply handler, in the same order as everything sent, through the event lane
    // when the receiver has one and the channel's name and the message fit a free slot.
    void sendEvent(std::string_view channel, ByteView message) const;

    // An empty handler removes the channel's handler; messages delivered from then on are
    // answered "not implemented".
    void setMessageHandler(std::string_view channel, MessageHandler handler) const;

    // False once the pair is gone.
    bool connected() const { return !self_.expired(); }

private:
    friend class MessengerPair;
    struct Endpoint;

    BinaryMessenger(std::weak_ptr<Endpoint> self, std::weak_ptr<Endpoint> peer)
        : self_(std::move(self)), peer_(std::move(peer)) {}

    std::weak_ptr<Endpoint> self_;
    std::weak_ptr<Endpoint> peer_;
};

// The host's and the application's endpoint of one link; both close when the pair is destroyed.
class MessengerPair {
public:
    // With a waker, what is sent to that endpoint is delivered by its drain (events through the
    // lane that allocates nothing) rather than through its poster.
    MessengerPair(Poster hostPoster, Poster appPoster, WakerFactory hostWaker = {}, WakerFactory appWaker = {});
    MessengerPair(const MessengerPair&) = delete;
    MessengerPair& operator=(const MessengerPair&) = delete;
    ~MessengerPair();

    BinaryMessenger& host() { return host_; }
    BinaryMessenger& app() { return app_; }

private:
    static void openLane(const std::shared_ptr<BinaryMessenger::Endpoint>& endpoint, const WakerFactory& makeWaker);

    std::shared_ptr<BinaryMessenger::Endpoint> hostEndpoint_;
    std::shared_ptr<BinaryMessenger::Endpoint> appEndpoint_;
    BinaryMessenger host_;
    BinaryMessenger app_;
};

}  // namespace tocko::channel
