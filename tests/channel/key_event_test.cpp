// The fixed form of key events: the same bytes as the general codec's, read back without the
// value tree, and anything else left to the general codec, which still refuses what is malformed.

#include "channel/key_event.h"
#include "channel/method_channel.h"
#include "channel/window_protocol.h"
#include "task_queue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tocko::channel {
namespace {

const std::string kKeyboardEventName{window::kKeyboardEvent};

Bytes generalBytes(const KeyEvent& event) { return encodeMethodCall({kKeyboardEventName, keyEventArgument(event)}); }

Bytes toBytes(const FixedMessage& message) { return Bytes(message.view().begin(), message.view().end()); }

TEST(KeyEventTest, TheFixedFormIsTheGeneralCodecsBytesAndReadsBack) {
    const KeyEvent events[] = {
        {"alpha", true, -0.45, 0},
        {"alpha", false, -0.45, 0x41},
        {"space", true, 0.0, 0x20},
        {"enter", false, 0.45, 1},
        {"backspace", true, -0.0, 255},
        {"backspace", false, std::numeric_limits<double>::infinity(), 0},
    };
    for (const KeyEvent& event : events) {
        SCOPED_TRACE(std::string(event.category) + (event.down ? " down " : " up ") + std::to_string(event.position));
        const std::optional<FixedMessage> fixed = encodeKeyEvent(event);
        ASSERT_TRUE(fixed.has_value());
        EXPECT_EQ(toBytes(*fixed), generalBytes(event));
        const std::optional<KeyEvent> decoded = decodeKeyEvent(fixed->view());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->category, event.category);
        EXPECT_EQ(decoded->down, event.down);
        EXPECT_EQ(std::signbit(decoded->pan), std::signbit(event.pan));
        EXPECT_EQ(decoded->pan, event.pan);
        EXPECT_EQ(decoded->position, event.position);
        // A peer reading with the general codec sees the same event.
        EXPECT_EQ(decodeMethodCall(fixed->view()).argument, keyEventArgument(event));
    }
    EXPECT_FALSE(encodeKeyEvent({"mouse", true, 0.0, 0}).has_value()) << "not a key category: the general form";
}

TEST(KeyEventTest, AnythingButTheExactFixedFormIsLeftToTheGeneralCodec) {
    const Bytes valid = generalBytes({"enter", true, 0.45, 0x0D});
    // Every shorter prefix is malformed: the general codec refuses it too.
    for (std::size_t size = 0; size < valid.size(); ++size) {
        const ByteView prefix(valid.data(), size);
        EXPECT_FALSE(decodeKeyEvent(prefix).has_value()) << size;
        EXPECT_THROW(decodeMethodCall(prefix), CodecError) << size;
    }
    Bytes trailing = valid;
    trailing.push_back(0);
    EXPECT_FALSE(decodeKeyEvent(trailing).has_value());
    EXPECT_THROW(decodeMethodCall(trailing), CodecError);

    // Well formed, but not the fixed form: the general codec reads these.
    const struct {
        const char* name;
        MethodCall call;
    } general[] = {
        {"another method", {"mouseEvent", Map{{"category", "alpha"}, {"down", true}, {"pan", 0.0}}}},
        {"unknown category", {kKeyboardEventName, Map{{"category", "Alpha"}, {"down", true}, {"pan", 0.0}}}},
        {"keys in another order", {kKeyboardEventName, Map{{"down", true}, {"category", "alpha"}, {"pan", 0.0}}}},
        {"pan an integer", {kKeyboardEventName, Map{{"category", "alpha"}, {"down", true}, {"pan", std::int32_t{0}}}}},
        {"down not a boolean", {kKeyboardEventName, Map{{"category", "alpha"}, {"down", std::int32_t{1}}, {"pan", 0.0}}}},
        {"no pan", {kKeyboardEventName, Map{{"category", "alpha"}, {"down", true}}}},
        {"key out of range", {kKeyboardEventName, Map{{"category", "alpha"}, {"down", true}, {"pan", 0.0}, {"key", std::int32_t{256}}}}},
        {"key zero", {kKeyboardEventName, Map{{"category", "alpha"}, {"down", true}, {"pan", 0.0}, {"key", std::int32_t{0}}}}},
        {"an extra entry", {kKeyboardEventName, Map{{"category", "alpha"}, {"down", true}, {"pan", 0.0}, {"key", std::int32_t{65}}, {"x", true}}}},
        {"not a map", {kKeyboardEventName, Value(true)}},
    };
    for (const auto& c : general) {
        const Bytes bytes = encodeMethodCall(c.call);
        EXPECT_FALSE(decodeKeyEvent(bytes).has_value()) << c.name;
        EXPECT_EQ(decodeMethodCall(bytes).argument, c.call.argument) << c.name;
    }
}

class KeyEventChannelTest : public ::testing::Test {
protected:
    KeyEventChannelTest() {
        hostChannel.setMethodCallHandler([this](const MethodCall& call, MethodReply reply) {
            received.push_back("call " + call.method);
            reply.success();
        });
        hostChannel.setKeyEventHandler([this](const KeyEvent& event, const MethodReply& reply) {
            received.push_back("key " + std::string(event.category));
            reply.success();
        });
    }

    testing::QueuedPair link;
    MethodChannel appChannel{link.pair.app(), window::kChannelName};
    MethodChannel hostChannel{link.pair.host(), window::kChannelName};
    std::vector<std::string> received;
};

TEST_F(KeyEventChannelTest, KeyEventsKeepTheirPlaceAmongCalls) {
    appChannel.sendKeyEvent({"alpha", true, 0.0, 0});
    appChannel.invokeMethod(window::kMinimize);
    appChannel.sendKeyEvent({"space", true, 0.0, 0});
    appChannel.sendKeyEvent({"mouse", true, 0.0, 0});  // no fixed form: a general call
    link.settle();
    appChannel.sendKeyEvent({"enter", false, 0.0, 0});
    link.settle();
    EXPECT_EQ(received, (std::vector<std::string>{"key alpha", "call minimize", "key space", "call keyboardEvent",
                                                  "key enter"}));
}

TEST_F(KeyEventChannelTest, AMalformedKeyEventReachesNoHandlerAndIsAnsweredMalformed) {
    Bytes truncated = generalBytes({"alpha", true, 0.0, 0});
    truncated.pop_back();
    std::optional<MethodResult> answer;
    link.pair.app().send(window::kChannelName, truncated, [&](ByteView reply) { answer = decodeEnvelope(reply); });
    link.settle();
    EXPECT_TRUE(received.empty());
    ASSERT_TRUE(answer && answer->error());
    EXPECT_EQ(answer->error()->code, kMalformedMessage);
}

TEST_F(KeyEventChannelTest, WithoutAKeyHandlerKeyEventsGoToTheCallHandler) {
    hostChannel.setKeyEventHandler({});
    appChannel.sendKeyEvent({"backspace", false, 0.45, 0x08});
    link.settle();
    EXPECT_EQ(received, std::vector<std::string>{"call keyboardEvent"});
}

}  // namespace
}  // namespace tocko::channel
