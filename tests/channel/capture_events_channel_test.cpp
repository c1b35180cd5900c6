// Captured key transitions as the application receives them: from the capture filter through
// the window channel's bytes to the application's handler.

#include "channel/method_channel.h"
#include "channel/window_protocol.h"
#include "host/capture_events.h"
#include "host/capture_filter.h"
#include "task_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
const std::string kKeyboardEventName{tocko::channel::window::kKeyboardEvent};
}  // namespace

namespace tocko::host {
namespace {

using channel::Map;
using channel::MethodCall;
using channel::MethodChannel;
using channel::MethodReply;
using channel::Value;
using channel::testing::QueuedPair;
namespace protocol = channel::window;

// The main window's part: every accepted record becomes one event on the channel.
class ChannelSink : public CaptureRecordSink {
public:
    explicit ChannelSink(MethodChannel& channel) : channel_(channel) {}

    void takeKeyEvent(const KeyEventRecord& record) override { send(keyboardEventCall(record)); }
    void takeMouseEvent(const MouseEventRecord& record) override { send(mouseEventCall(record)); }

private:
    void send(const MethodCall& event) { channel_.invokeMethod(event.method, event.argument); }

    MethodChannel& channel_;
};

class CaptureEventsChannelTest : public ::testing::Test {
protected:
    CaptureEventsChannelTest() {
        appChannel.setMethodCallHandler([this](const MethodCall& event, MethodReply reply) {
            received.push_back(event);
            reply.success();
        });
    }

    QueuedPair link;
    MethodChannel hostChannel{link.pair.host(), protocol::kChannelName};
    MethodChannel appChannel{link.pair.app(), protocol::kChannelName};
    ChannelSink sink{hostChannel};
    CaptureFilter filter{sink, [] { return DragDistance{}; }};
    std::vector<MethodCall> received;
};

TEST_F(CaptureEventsChannelTest, OnePressAndReleaseMakeExactlyTwoKeyboardEvents) {
    using namespace input_message;
    // Q (a letter), Space, Enter, Backspace, P (right-hand letter)
    for (const std::uint32_t vk : {0x51u, 0x20u, 0x0Du, 0x08u, 0x50u}) {
        SCOPED_TRACE(vk);
        received.clear();
        filter.keyboardInput(vk, kKeyDown, 0);
        filter.keyboardInput(vk, kKeyDown, 0);  // auto-repeat
        filter.keyboardInput(vk, kKeyDown, kKeyInjectedFlag);
        filter.keyboardInput(vk, kKeyUp, 0);
        link.settle();

        ASSERT_EQ(received.size(), 2u);
        const Value& press = received[0].argument;
        const Value& release = received[1].argument;
        for (const MethodCall& event : received) {
            EXPECT_EQ(event.method, kKeyboardEventName);
            const Map* entries = event.argument.getIf<Map>();
            ASSERT_NE(entries, nullptr);
            // The older members first and unchanged; the physical key after them.
            ASSERT_EQ(entries->size(), 4u);
            EXPECT_EQ((*entries)[0].first, Value("category"));
            EXPECT_EQ((*entries)[1].first, Value("down"));
            EXPECT_EQ((*entries)[2].first, Value("pan"));
            EXPECT_EQ((*entries)[3].first, Value("key"));
            EXPECT_TRUE(event.argument.find("category")->is<std::string>());
            EXPECT_TRUE(event.argument.find("pan")->is<double>());
            EXPECT_EQ(*event.argument.find("key"), Value(static_cast<std::int32_t>(vk)));
        }
        EXPECT_EQ(*press.find("down"), Value(true));
        EXPECT_EQ(*release.find("down"), Value(false));
        EXPECT_EQ(*press.find("category"), *release.find("category"));
        EXPECT_EQ(*press.find("pan"), *release.find("pan"));
    }
}

TEST_F(CaptureEventsChannelTest, AClickArrivesAsAPressThenAReleaseAfterTheKeysBeforeIt) {
    using namespace input_message;
    filter.setMouseHookEnabled(true);
    filter.keyboardInput(0x51, kKeyDown, 0);
    filter.mouseInput(kLeftButtonDown, {10, 10}, 0);
    filter.keyboardInput(0x51, kKeyUp, 0);
    filter.mouseInput(kLeftButtonUp, {10, 10}, 0);
    link.settle();

    ASSERT_EQ(received.size(), 4u);
    std::vector<std::string> order;
    for (const MethodCall& event : received) {
        const Value* down = event.argument.find("down");
        ASSERT_NE(down, nullptr);
        order.push_back(event.method + (down->isTrue() ? " down" : " up"));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"keyboardEvent down", "keyboardEvent up", "mouseEvent down",
                                               "mouseEvent up"}));
    EXPECT_EQ(received[2].argument, Value(Map{{"down", true}}));
}

}  // namespace
}  // namespace tocko::host
