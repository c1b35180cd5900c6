#include "host/window_call_handler.h"

#include "channel/method_channel.h"
#include "channel/window_protocol.h"
#include "recording_window_actions.h"
#include "task_queue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {
const std::string kKeyboardEventName{tocko::channel::window::kKeyboardEvent};
}  // namespace

namespace tocko::host {
namespace {

using channel::List;
using channel::Map;
using channel::MethodCall;
using channel::MethodChannel;
using channel::MethodError;
using channel::MethodReply;
using channel::MethodResult;
using channel::Value;
using channel::testing::QueuedPair;
using testing::RecordingWindowActions;
namespace protocol = channel::window;

// The host side with HandleWindowCall installed, and an application side that logs the events
// and replies it receives in the order they arrive.
class WindowCallHandlerTest : public ::testing::Test {
protected:
    WindowCallHandlerTest() {
        InstallWindowCallHandler(hostChannel, actions);
        appChannel.setMethodCallHandler([this](const MethodCall& event, MethodReply reply) {
            events.push_back(event);
            log.push_back("event " + event.method);
            reply.success();
        });
    }

    MethodResult call(std::string_view method, const Value& argument = {}) {
        std::vector<MethodResult> results;
        appChannel.invokeMethod(method, argument, [&](MethodResult r) {
            log.push_back("reply " + std::string(method));
            results.push_back(std::move(r));
        });
        link.settle();
        EXPECT_EQ(results.size(), 1u) << "every call gets exactly one reply";
        return results.empty() ? MethodResult{} : results.front();
    }

    QueuedPair link;
    MethodChannel hostChannel{link.pair.host(), protocol::kChannelName};
    MethodChannel appChannel{link.pair.app(), protocol::kChannelName};
    RecordingWindowActions actions;
    std::vector<MethodCall> events;
    std::vector<std::string> log;
};

const MethodResult kNullSuccess{Value()};

TEST_F(WindowCallHandlerTest, EachCallPerformsItsActionAndReplies) {
    struct Case {
        std::string_view method;
        Value argument;
        std::vector<std::string> actions;
        MethodResult result;
    };
    const std::vector<Case> cases{
        {"startDrag", {}, {"startDrag"}, kNullSuccess},
        {"startDrag", "ignored", {"startDrag"}, kNullSuccess},
        {"minimize", {}, {"minimize"}, kNullSuccess},
        {"toggleMaximize", {}, {"toggleMaximize"}, kNullSuccess},
        {"close", {}, {"hide"}, kNullSuccess},
        {"showWindow", {}, {"show"}, kNullSuccess},
        {"quit", {}, {"quit"}, kNullSuccess},
        {"getStartOnStartup", {}, {"isStartupRegistered"}, MethodResult{Value(false)}},
        {"setStartOnStartup", true, {"setStartupRegistered(true)"}, kNullSuccess},
        {"getStartOnStartup", {}, {"isStartupRegistered"}, MethodResult{Value(true)}},
        {"setStartOnStartup", false, {"setStartupRegistered(false)"}, kNullSuccess},
        {"setStartOnStartup", false, {"setStartupRegistered(false)"}, kNullSuccess},
        {"setGlobalInputEnabled", false, {"setGlobalInputEnabled(false)"}, kNullSuccess},
        {"setGlobalInputEnabled", true, {"setGlobalInputEnabled(true)"}, kNullSuccess},
        {"setMouseHookEnabled", true, {"setMouseHookEnabled(true)"}, kNullSuccess},
        {"setMouseHookEnabled", false, {"setMouseHookEnabled(false)"}, kNullSuccess},
        {"pauseMuteShortcut", true, {"pauseMuteShortcut(true)"}, kNullSuccess},
        {"pauseMuteShortcut", false, {"pauseMuteShortcut(false)"}, kNullSuccess},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method));
        actions.actions.clear();
        EXPECT_EQ(call(c.method, c.argument), c.result);
        EXPECT_EQ(actions.actions, c.actions);
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(WindowCallHandlerTest, QuietRulesShortcutAndProgramListTakeOnlyWellFormedArguments) {
    const Value rules(Map{{"whileFullscreen", true}, {"programs", List{"zoom", "obs"}}, {"inPasswordFields", false}});
    EXPECT_EQ(call(protocol::kSetQuietRules, rules), kNullSuccess);
    EXPECT_EQ(actions.actions, (std::vector<std::string>{"setQuietRules(true)(false) zoom obs"}));

    const MethodResult badRules{MethodError{"invalid_argument", std::string(protocol::kExpectedQuietRules), {}}};
    const Value malformed[] = {
        Value(),
        Value(true),
        Value(Map{{"whileFullscreen", true}, {"programs", List{}}}),
        Value(Map{{"whileFullscreen", 1}, {"programs", List{}}, {"inPasswordFields", true}}),
        Value(Map{{"whileFullscreen", true}, {"programs", "zoom"}, {"inPasswordFields", true}}),
        Value(Map{{"whileFullscreen", true}, {"programs", List{"zoom", 3}}, {"inPasswordFields", true}}),
    };
    actions.actions.clear();
    for (const Value& argument : malformed) EXPECT_EQ(call(protocol::kSetQuietRules, argument), badRules);
    EXPECT_TRUE(actions.actions.empty()) << "a refused rule set changes nothing";

    const MethodResult badShortcut{MethodError{"invalid_argument", std::string(protocol::kExpectedShortcut), {}}};
    EXPECT_EQ(call(protocol::kSetMuteShortcut, "Ctrl+Alt+M"), kNullSuccess);
    EXPECT_EQ(call(protocol::kSetMuteShortcut, ""), kNullSuccess);
    EXPECT_EQ(call(protocol::kSetMuteShortcut, "refused"), badShortcut);
    EXPECT_EQ(call(protocol::kSetMuteShortcut, Value()), badShortcut);
    EXPECT_EQ(call(protocol::kSetMuteShortcut, true), badShortcut);

    actions.windows = {{"firefox", "Mozilla Firefox", "iVBOR"}, {"xterm", "xterm", ""}};
    const Value expected(List{Value(Map{{"icon", "iVBOR"}, {"name", "firefox"}, {"title", "Mozilla Firefox"}}),
                              Value(Map{{"icon", ""}, {"name", "xterm"}, {"title", "xterm"}})});
    EXPECT_EQ(call(protocol::kListWindowPrograms), MethodResult{expected});
    EXPECT_TRUE(events.empty());
}

TEST_F(WindowCallHandlerTest, WrongArgumentTypesAreRefusedAndChangeNothing) {
    const std::vector<std::pair<const char*, Value>> notBoolean{
        {"no argument or null", Value()},
        {"integer 1", Value(std::int32_t{1})},
        {"64-bit integer 0", Value(std::int64_t{0})},
        {"float 1", Value(1.0)},
        {"text", Value("true")},
        {"list", Value(List{true})},
        {"map", Value(Map{{"enabled", true}})},
    };
    for (const std::string_view method :
         {protocol::kSetStartOnStartup, protocol::kSetGlobalInputEnabled, protocol::kSetMouseHookEnabled}) {
        for (const auto& [name, argument] : notBoolean) {
            SCOPED_TRACE(std::string(method) + " with " + name);
            EXPECT_EQ(call(method, argument),
                      (MethodResult{MethodError{"invalid_argument", "Expected a boolean value.", {}}}));
        }
    }

    const std::vector<std::pair<const char*, Value>> notDouble{
        {"no argument or null", Value()},
        {"integer 0", Value(std::int32_t{0})},
        {"integer 1", Value(std::int32_t{1})},
        {"64-bit integer 1", Value(std::int64_t{1})},
        {"boolean", Value(true)},
        {"text", Value("0.5")},
        {"list", Value(List{0.5})},
    };
    for (const auto& [name, argument] : notDouble) {
        SCOPED_TRACE(std::string("setVibration with ") + name);
        EXPECT_EQ(call(protocol::kSetVibration, argument),
                  (MethodResult{MethodError{"invalid_argument", "Expected a double value.", {}}}));
    }
    EXPECT_TRUE(actions.actions.empty());
    EXPECT_TRUE(events.empty()) << "a refused setVibration sends no availability event";
}

TEST_F(WindowCallHandlerTest, NamesAreMatchedExactly) {
    for (const char* method : {"Minimize", "MINIMIZE", "setvibration", "SetStartOnStartup", "getStartOnStartUp",
                               "minimize ", "", "showWindows", kKeyboardEventName.c_str()}) {
        SCOPED_TRACE(method);
        EXPECT_TRUE(call(method, true).isNotImplemented());
    }
    EXPECT_TRUE(actions.actions.empty());
}

TEST_F(WindowCallHandlerTest, FailedStartupUpdateIsReported) {
    actions.startupRegistered = true;
    actions.startupWriteSucceeds = false;
    EXPECT_EQ(call(protocol::kSetStartOnStartup, false),
              (MethodResult{MethodError{"startup_failed", "Could not update the Windows startup setting.", {}}}));
    EXPECT_EQ(call(protocol::kGetStartOnStartup), MethodResult{Value(true)});
}

TEST_F(WindowCallHandlerTest, VibrationIsClampedAndReportsAvailabilityBeforeItsReply) {
    struct Case {
        double intensity;
        bool connected;
        const char* action;
    };
    const std::vector<Case> cases{
        {0.5, true, "vibrate(0.5)"},
        {2.5, true, "vibrate(1)"},
        {1.7, false, "vibrate(1)"},
        {-1.0, false, "vibrate(0)"},
        {0.0, true, "vibrate(0)"},
        {std::numeric_limits<double>::quiet_NaN(), true, "vibrate(0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        actions.actions.clear();
        events.clear();
        log.clear();
        actions.controllerConnected = c.connected;
        EXPECT_EQ(call(protocol::kSetVibration, c.intensity), kNullSuccess);
        EXPECT_EQ(actions.actions, std::vector<std::string>{c.action});
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].method, "controllerAvailability");
        EXPECT_EQ(events[0].argument, Value(c.connected)) << "a bare boolean, not a map";
        EXPECT_EQ(log, (std::vector<std::string>{"event controllerAvailability", "reply setVibration"}));
    }
}

TEST_F(WindowCallHandlerTest, EventsReachTheApplicationInSendOrder) {
    const std::vector<MethodCall> sent{
        {kKeyboardEventName, Map{{"category", "alpha"}, {"down", true}, {"pan", -0.45}}},
        {kKeyboardEventName, Map{{"category", "alpha"}, {"down", false}, {"pan", -0.45}}},
        {"mouseEvent", Map{{"down", true}}},
        {"mouseEvent", Map{{"down", false}}},
        {"trayEnabledChanged", false},
        {"controllerAvailability", true},
    };
    for (const auto& event : sent) hostChannel.invokeMethod(event.method, event.argument);
    link.settle();
    ASSERT_EQ(events.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(events[i].method, sent[i].method);
        EXPECT_EQ(events[i].argument, sent[i].argument);
    }
}

}  // namespace
}  // namespace tocko::host
