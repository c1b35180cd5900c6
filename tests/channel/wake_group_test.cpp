// The shared wake of a link whose endpoints live on one loop: a call, the event its handler sends
// back and its reply are delivered in one turn, in the order sent; a hold delivers at its end,
// in the caller's turn, with no wake at all.

#include "channel/method_channel.h"
#include "channel/wake_group.h"
#include "channel/window_protocol.h"
#include "task_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tocko::channel {
namespace {

using testing::TaskQueue;

class WakeGroupTest : public ::testing::Test {
protected:
    WakeGroupTest() {
        // The host answers a call with an event first, then the reply, as "setVibration" does.
        hostChannel.setMethodCallHandler([this](const MethodCall& call, const MethodReply& reply) {
            received.push_back("host: call " + call.method);
            hostChannel.invokeMethod(window::kControllerAvailability, false);
            reply.success();
        });
        appChannel.setMethodCallHandler([this](const MethodCall& call, const MethodReply& reply) {
            received.push_back("app: call " + call.method);
            reply.success();
        });
        appChannel.setKeyEventHandler([this](const KeyEvent& event, const MethodReply&) {
            received.push_back("app: key " + std::string(event.category));
        });
        hostChannel.setKeyEventHandler([this](const KeyEvent& event, const MethodReply&) {
            received.push_back("host: key " + std::string(event.category));
        });
    }

    void callHost() {
        appChannel.invokeMethod(window::kSetVibration, Value(0.5),
                                [this](const MethodResult&) { received.push_back("app: reply"); });
    }

    TaskQueue loop;     // the one loop: each task on it is one wake of the group
    TaskQueue unused;   // the posters: nothing may go this way while the endpoints have wakers
    WakeGroup wakes{loop.waker()};
    MessengerPair pair{unused.poster(), unused.poster(), wakes.member(), wakes.member()};
    MethodChannel appChannel{pair.app(), window::kChannelName};
    MethodChannel hostChannel{pair.host(), window::kChannelName};
    std::vector<std::string> received;
};

TEST_F(WakeGroupTest, ACallItsAnswerAndItsReplyTakeOneWake) {
    appChannel.sendKeyEvent({"alpha", true, 0.0, 0});
    callHost();
    hostChannel.sendKeyEvent({"space", true, 0.0, 0});
    EXPECT_TRUE(received.empty()) << "delivered inside send";

    EXPECT_EQ(loop.run(), 1);
    EXPECT_EQ(received, (std::vector<std::string>{"host: key alpha", "host: call setVibration", "app: key space",
                                                  "app: call controllerAvailability", "app: reply"}));
    EXPECT_TRUE(unused.empty());
}

TEST_F(WakeGroupTest, AHoldDeliversAtItsOutermostEndWithoutAWake) {
    wakes.hold();
    appChannel.sendKeyEvent({"alpha", true, 0.0, 0});
    wakes.hold();
    callHost();
    wakes.release();
    EXPECT_TRUE(received.empty()) << "an inner hold's end delivered";
    appChannel.sendKeyEvent({"alpha", false, 0.0, 0});
    wakes.release();

    EXPECT_EQ(received, (std::vector<std::string>{"host: key alpha", "host: call setVibration", "host: key alpha",
                                                  "app: call controllerAvailability", "app: reply"}));
    EXPECT_EQ(loop.run(), 0) << "a wake was posted for what the hold delivered";
    EXPECT_TRUE(unused.empty());
}

TEST_F(WakeGroupTest, AWakePostedBeforeAHoldFindsNothingLeft) {
    callHost();
    wakes.hold();
    appChannel.sendKeyEvent({"alpha", true, 0.0, 0});
    wakes.release();
    EXPECT_EQ(received.size(), 4u);
    EXPECT_EQ(loop.run(), 1);
    EXPECT_EQ(received.size(), 4u) << "delivered twice";
}

// More events than the lane's ring holds go the general way, still in their place.
TEST_F(WakeGroupTest, EventsBeyondTheRingKeepTheirOrder) {
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const bool down = i % 2 == 0;
        appChannel.sendKeyEvent({down ? "alpha" : "space", down, 0.0, 0});
        expected.push_back(down ? "host: key alpha" : "host: key space");
        if (i == 280) {
            callHost();
            expected.push_back("host: call setVibration");
        }
    }
    expected.push_back("app: call controllerAvailability");
    expected.push_back("app: reply");
    EXPECT_EQ(loop.run(), 1);
    EXPECT_EQ(received, expected);
}

}  // namespace
}  // namespace tocko::channel
