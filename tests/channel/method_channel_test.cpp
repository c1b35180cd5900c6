#include "channel/method_channel.h"
#include "channel/standard_codec.h"
#include "task_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tocko::channel {
namespace {

using testing::QueuedPair;

constexpr std::string_view kChannel = "tockotap/window";

class BinaryMessengerTest : public ::testing::Test {
protected:
    // Sends `message` from the app side and records every reply it gets.
    void sendFromApp(const Bytes& message) {
        link.pair.app().send(kChannel, message, [this](ByteView reply) {
            replies.emplace_back(reply.begin(), reply.end());
        });
    }

    QueuedPair link;
    std::vector<Bytes> replies;
};

TEST_F(BinaryMessengerTest, DeliversCopiesLaterInSendOrder) {
    std::vector<Bytes> received;
    link.pair.host().setMessageHandler(kChannel, [&](ByteView message, BinaryReply reply) {
        received.emplace_back(message.begin(), message.end());
        reply.send({static_cast<std::uint8_t>(received.size())});
    });

    Bytes buffer{1};
    for (std::uint8_t i = 1; i <= 5; ++i) {
        buffer[0] = i;
        sendFromApp(buffer);
    }
    buffer[0] = 99;  // the sender's buffer is its own again at once
    EXPECT_TRUE(received.empty()) << "delivery must not happen inside send";

    EXPECT_EQ(link.hostLoop.run(), 1) << "one wake of the receiving loop delivers them all";
    EXPECT_EQ(received, (std::vector<Bytes>{{1}, {2}, {3}, {4}, {5}}));
    EXPECT_TRUE(replies.empty()) << "replies run on the sender's loop";
    link.appLoop.run();
    EXPECT_EQ(replies, (std::vector<Bytes>{{1}, {2}, {3}, {4}, {5}}));
}

TEST_F(BinaryMessengerTest, EveryMessageIsAnsweredExactlyOnce) {
    struct Case {
        const char* name;
        MessageHandler handler;  // empty: no handler installed
        Bytes expectedReply;
    };
    std::optional<BinaryReply> kept;
    const std::vector<Case> cases{
        {"no handler", {}, {}},
        {"handler drops its reply", [](ByteView, BinaryReply) {}, {}},
        {"handler answers twice", [](ByteView, BinaryReply reply) { reply.send({1}); reply.send({2}); }, {1}},
        {"handler answers through a copy it kept",
         [&kept](ByteView, BinaryReply reply) {
             kept = reply;
             kept->send({3});
         },
         {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replies.clear();
        link.pair.host().setMessageHandler(kChannel, c.handler);
        sendFromApp({0});
        link.settle();
        EXPECT_EQ(replies, std::vector<Bytes>{c.expectedReply});
        kept.reset();
        link.settle();
        EXPECT_EQ(replies.size(), 1u);
    }
}

TEST_F(BinaryMessengerTest, RemovingAHandlerTakesEffectForMessagesAlreadyOnTheWay) {
    int handled = 0;
    link.pair.host().setMessageHandler(kChannel, [&](ByteView, BinaryReply reply) {
        ++handled;
        reply.send({1});
    });
    sendFromApp({0});
    link.pair.host().setMessageHandler(kChannel, {});
    link.settle();
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(replies, std::vector<Bytes>{{}});
}

TEST_F(BinaryMessengerTest, AHandlerMayRemoveItselfWhileRunning) {
    std::string seen = "unset";
    link.pair.host().setMessageHandler(kChannel, [&, marker = std::string("captured")](ByteView, BinaryReply reply) {
        link.pair.host().setMessageHandler(kChannel, {});
        seen = marker;  // the handler's captures are still alive here
        reply.send({7});
    });
    sendFromApp({0});
    sendFromApp({0});
    link.settle();
    EXPECT_EQ(seen, "captured");
    EXPECT_EQ(replies, (std::vector<Bytes>{{7}, {}}));
}

TEST_F(BinaryMessengerTest, ChannelsAreSeparateAndBothDirectionsWork) {
    std::vector<std::string> log;
    link.pair.host().setMessageHandler("a", [&](ByteView, BinaryReply) { log.push_back("host a"); });
    link.pair.app().setMessageHandler("b", [&](ByteView, BinaryReply) { log.push_back("app b"); });
    link.pair.app().send("a", Bytes{0});
    link.pair.app().send("b", Bytes{0});  // the app has no handler of its own on the host's side
    link.pair.host().send("b", Bytes{0});
    link.settle();
    EXPECT_EQ(log, (std::vector<std::string>{"host a", "app b"}));
}

class MethodChannelTest : public ::testing::Test {
protected:
    QueuedPair link;
    MethodChannel hostChannel{link.pair.host(), kChannel};
    MethodChannel appChannel{link.pair.app(), kChannel};

    MethodResult callHost(std::string_view method, const Value& argument = {}) {
        std::vector<MethodResult> results;
        appChannel.invokeMethod(method, argument, [&](MethodResult r) { results.push_back(std::move(r)); });
        link.settle();
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? MethodResult{} : results.front();
    }
};

TEST_F(MethodChannelTest, CallsReachTheHandlerAndRepliesComeBack) {
    hostChannel.setMethodCallHandler([](const MethodCall& call, MethodReply reply) {
        if (call.method == "echo") reply.success(call.argument);
        else if (call.method == "fail") reply.error("bad_thing", "It went wrong.", std::int32_t{3});
        else reply.notImplemented();
    });
    const Value argument(Map{{"category", "enter"}, {"down", false}, {"pan", 0.0}});
    EXPECT_EQ(callHost("echo", argument), MethodResult{argument});
    EXPECT_EQ(callHost("fail"), (MethodResult{MethodError{"bad_thing", "It went wrong.", std::int32_t{3}}}));
    EXPECT_TRUE(callHost("other").isNotImplemented());
}

TEST_F(MethodChannelTest, FaultsBecomeErrorReplies) {
    hostChannel.setMethodCallHandler([](const MethodCall& call, MethodReply reply) {
        if (call.method == "throws") throw std::runtime_error("boom");
        if (call.method == "repliesThenThrows") {
            reply.success(true);
            throw std::runtime_error("late");
        }
        reply.success(std::string("\xFF not UTF-8"));
    });
    const MethodResult thrown = callHost("throws");
    ASSERT_NE(thrown.error(), nullptr);
    EXPECT_EQ(thrown.error()->code, kHandlerFailed);
    EXPECT_EQ(thrown.error()->message, "boom");

    EXPECT_EQ(callHost("repliesThenThrows"), MethodResult{Value(true)});

    const MethodResult unencodable = callHost("badResult");
    ASSERT_NE(unencodable.error(), nullptr);
    EXPECT_EQ(unencodable.error()->code, kUnencodableReply);
}

TEST_F(MethodChannelTest, MalformedMessagesGetAnErrorAndNeverReachTheHandler) {
    int handled = 0;
    hostChannel.setMethodCallHandler([&](const MethodCall&, MethodReply reply) {
        ++handled;
        reply.success();
    });
    std::vector<MethodResult> results;
    for (const Bytes& bad : {Bytes{}, Bytes{0x06, 1, 'm', 0x09}, Bytes{0x06, 1, 'm', 0x00, 0x00}, Bytes{0x06, 9}}) {
        link.pair.app().send(kChannel, bad, [&](ByteView reply) { results.push_back(decodeEnvelope(reply)); });
    }
    link.settle();
    EXPECT_EQ(handled, 0);
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        ASSERT_NE(result.error(), nullptr);
        EXPECT_EQ(result.error()->code, kMalformedMessage);
        EXPECT_FALSE(result.error()->message.empty());
    }
}

TEST_F(MethodChannelTest, MalformedReplyReachesTheCallerAsAnError) {
    link.pair.host().setMessageHandler(kChannel, [](ByteView, BinaryReply reply) { reply.send({0x07}); });
    const MethodResult result = callHost("anything");
    ASSERT_NE(result.error(), nullptr);
    EXPECT_EQ(result.error()->code, kMalformedMessage);
}

TEST_F(MethodChannelTest, DestroyedChannelLeavesNoHandlerBehind) {
    {
        MethodChannel shortLived(link.pair.host(), "short");
        shortLived.setMethodCallHandler([](const MethodCall&, MethodReply reply) { reply.success(true); });
    }
    std::vector<MethodResult> results;
    MethodChannel caller(link.pair.app(), "short");
    caller.invokeMethod("m", {}, [&](MethodResult r) { results.push_back(std::move(r)); });
    link.settle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results.front().isNotImplemented());
}

TEST(MessengerPairTest, ChannelsOutlivingTheirPairStaySafe) {
    testing::TaskQueue loop;
    auto pair = std::make_unique<MessengerPair>(loop.poster(), loop.poster());
    const BinaryMessenger appEnd = pair->app();
    MethodChannel host(pair->host(), kChannel);
    MethodChannel app(pair->app(), kChannel);
    host.setMethodCallHandler([](const MethodCall&, MethodReply reply) { reply.success(); });

    std::vector<MethodResult> results;
    const auto record = [&](MethodResult r) { results.push_back(std::move(r)); };
    app.invokeMethod("inFlight", {}, record);
    pair.reset();
    loop.run();
    EXPECT_TRUE(results.empty()) << "a call in flight when the link closes is never answered";
    EXPECT_FALSE(appEnd.connected());

    app.invokeMethod("afterClose", {}, record);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].isNotImplemented());
    host.setMethodCallHandler(nullptr);
    app.setMethodCallHandler([](const MethodCall&, MethodReply) {});
    EXPECT_TRUE(loop.empty());
}

}  // namespace
}  // namespace tocko::channel
