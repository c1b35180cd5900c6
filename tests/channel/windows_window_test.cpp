#include "app/window/windows_window.h"

#include "channel/qt/queued_poster.h"
#include "channel/method_channel.h"
#include "channel/window_protocol.h"
#include "host/window_call_handler.h"
#include "recording_window_actions.h"
#include "tests/qt_application.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QObject>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

namespace tocko {
namespace {

using channel::Map;
using channel::MethodCall;
using channel::MethodChannel;
using channel::MethodReply;
using channel::MethodResult;
using channel::Value;
using host::testing::RecordingWindowActions;
namespace protocol = channel::window;

// The whole road on Qt's event loop: WindowsWindow on the application's endpoint, the host's
// dispatcher with a recording double on the other.
class WindowsWindowTest : public ::testing::Test {
protected:
    WindowsWindowTest() {
        tocko::testing::qtApplication();
        InstallWindowCallHandler(hostChannel, actions);
        WindowsWindow::attach(&pair.app());
    }

    ~WindowsWindowTest() override {
        WindowsWindow::setEventHandler(nullptr);
        WindowsWindow::attach(nullptr);
    }

    // Sends an event from the host and waits for the application's answer.
    MethodResult sendEvent(std::string_view method, const Value& argument) {
        std::optional<MethodResult> answer;
        hostChannel.invokeMethod(method, argument, [&](MethodResult r) { answer = std::move(r); });
        while (!answer) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return *answer;
    }

    QObject hostLoop;
    QObject appLoop;
    channel::MessengerPair pair{queuedPoster(&hostLoop), queuedPoster(&appLoop)};
    MethodChannel hostChannel{pair.host(), protocol::kChannelName};
    RecordingWindowActions actions;
};

// QCoro::waitFor never returns when the task throws, so tests wait through this instead.
template <class T> struct Outcome {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr failure;
    bool done = false;
};

template <class T> QCoro::Task<> complete(QCoro::Task<T> task, Outcome<T>& outcome) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            outcome.value = co_await task;
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    outcome.done = true;
}

// Runs Qt's loop until the task completes; returns its result or throws its failure.
template <class T> T run(QCoro::Task<T> task) {
    Outcome<T> outcome;
    QCoro::Task<> waiter = complete(std::move(task), outcome);
    while (!outcome.done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (outcome.failure) std::rethrow_exception(outcome.failure);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
}

template <class Error> std::optional<Error> failureOf(QCoro::Task<> task) {
    try {
        run(std::move(task));
    } catch (const Error& e) {
        return e;
    }
    return std::nullopt;
}

TEST_F(WindowsWindowTest, OperationsReachTheHostActions) {
    struct Case {
        const char* name;
        std::function<QCoro::Task<>()> operation;
        std::string action;
    };
    const std::vector<Case> cases{
        {"close", WindowsWindow::close, "hide"},
        {"minimize", WindowsWindow::minimize, "minimize"},
        {"toggleMaximize", WindowsWindow::toggleMaximize, "toggleMaximize"},
        {"startDrag", WindowsWindow::startDrag, "startDrag"},
        {"setGlobalInputEnabled", [] { return WindowsWindow::setGlobalInputEnabled(false); },
         "setGlobalInputEnabled(false)"},
        {"setMouseHookEnabled", [] { return WindowsWindow::setMouseHookEnabled(true); }, "setMouseHookEnabled(true)"},
        {"setStartOnStartup", [] { return WindowsWindow::setStartOnStartup(true); }, "setStartupRegistered(true)"},
        {"setVibration 0", [] { return WindowsWindow::setVibration(0); }, "vibrate(0)"},
        {"setVibration 0.35", [] { return WindowsWindow::setVibration(0.35); }, "vibrate(0.35)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        actions.actions.clear();
        EXPECT_NO_THROW(run(c.operation()));
        EXPECT_EQ(actions.actions, std::vector<std::string>{c.action});
    }
}

TEST_F(WindowsWindowTest, StartupRegistrationReadsBackAndFailuresCarryTheHostsError) {
    EXPECT_FALSE(run(WindowsWindow::getStartOnStartup()));
    run(WindowsWindow::setStartOnStartup(true));
    EXPECT_TRUE(run(WindowsWindow::getStartOnStartup()));

    actions.startupWriteSucceeds = false;
    const auto error = failureOf<WindowChannelError>(WindowsWindow::setStartOnStartup(false));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), "startup_failed");
    EXPECT_EQ(error->message(), "Could not update the Windows startup setting.");
    EXPECT_TRUE(error->details().isNull());
    EXPECT_TRUE(run(WindowsWindow::getStartOnStartup()));
}

TEST_F(WindowsWindowTest, StartupAnswerIsReadStrictly) {
    Value answer;
    hostChannel.setMethodCallHandler([&](const MethodCall&, MethodReply reply) { reply.success(answer); });

    answer = Value();
    EXPECT_FALSE(run(WindowsWindow::getStartOnStartup())) << "null reads as false";
    answer = Value(true);
    EXPECT_TRUE(run(WindowsWindow::getStartOnStartup()));
    answer = Value(std::int32_t{1});
    bool threw = false;
    try {
        run(WindowsWindow::getStartOnStartup());
    } catch (const WindowChannelError& e) {
        threw = true;
        EXPECT_EQ(e.code(), "invalid_result");
    }
    EXPECT_TRUE(threw) << "an integer is not a boolean answer";
}

TEST_F(WindowsWindowTest, VibrationIsAlwaysSentAsADouble) {
    std::vector<Value> arguments;
    hostChannel.setMethodCallHandler([&](const MethodCall& call, MethodReply reply) {
        arguments.push_back(call.argument);
        reply.success();
    });
    run(WindowsWindow::setVibration(0));
    run(WindowsWindow::setVibration(1));
    ASSERT_EQ(arguments.size(), 2u);
    for (const Value& argument : arguments) EXPECT_TRUE(argument.is<double>());
}

// A key press's pulse reaches the host like setVibration, and the host's availability event
// still reaches the application, but no answer is asked for.
TEST_F(WindowsWindowTest, APulseIsSetVibrationWithNoAnswerAskedFor) {
    std::vector<Value> arguments;
    std::vector<bool> answerWanted;
    hostChannel.setMethodCallHandler([&](const MethodCall& call, MethodReply reply) {
        HandleWindowCall(call, reply, actions, hostChannel);
        arguments.push_back(call.argument);
        answerWanted.push_back(reply.wanted());
    });
    int availability = 0;
    WindowsWindow::setEventHandler([&](const MethodCall& event) {
        if (event.method == protocol::kControllerAvailability) ++availability;
    });
    WindowsWindow::pulseVibration(0);
    WindowsWindow::pulseVibration(0.35);
    while (availability < 2) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(actions.actions, (std::vector<std::string>{"vibrate(0)", "vibrate(0.35)"}));
    ASSERT_EQ(arguments.size(), 2u);
    for (const Value& argument : arguments) EXPECT_TRUE(argument.is<double>());
    EXPECT_EQ(answerWanted, (std::vector<bool>{false, false}));

    WindowsWindow::attach(nullptr);
    WindowsWindow::pulseVibration(0.5);  // no channel: nothing sent, nothing thrown
    QCoreApplication::processEvents();
    EXPECT_EQ(arguments.size(), 2u);
}

TEST_F(WindowsWindowTest, UnansweredMethodsFailAsNotImplemented) {
    hostChannel.setMethodCallHandler(nullptr);
    EXPECT_TRUE(failureOf<WindowMethodNotImplemented>(WindowsWindow::minimize())) << "no handler on the host";

    WindowsWindow::attach(nullptr);
    EXPECT_TRUE(failureOf<WindowMethodNotImplemented>(WindowsWindow::close())) << "no messenger attached";
}

TEST_F(WindowsWindowTest, EventHandlerReceivesEventsInOrderAndCanBeRemovedAtOnce) {
    std::vector<MethodCall> received;
    WindowsWindow::setEventHandler([&](const MethodCall& event) { received.push_back(event); });

    const Value press(Map{{"category", "enter"}, {"down", true}, {"pan", 0.45}});
    const Value release(Map{{"category", "enter"}, {"down", false}, {"pan", 0.45}});
    hostChannel.invokeMethod(protocol::kKeyboardEvent, press);
    hostChannel.invokeMethod(protocol::kKeyboardEvent, release);
    hostChannel.invokeMethod(protocol::kTrayEnabledChanged, false);
    EXPECT_EQ(sendEvent(protocol::kControllerAvailability, true), MethodResult{Value()});

    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].argument, press);
    EXPECT_EQ(received[1].argument, release);
    EXPECT_EQ(received[2].method, "trayEnabledChanged");
    EXPECT_EQ(received[2].argument, Value(false));
    EXPECT_EQ(received[3].method, "controllerAvailability");

    // An event already on its way when the handler goes never reaches it.
    hostChannel.invokeMethod(protocol::kKeyboardEvent, press);
    WindowsWindow::setEventHandler(nullptr);
    EXPECT_TRUE(sendEvent(protocol::kKeyboardEvent, release).isNotImplemented());
    EXPECT_EQ(received.size(), 4u);
}

TEST_F(WindowsWindowTest, HandlerFailureGoesIntoTheReply) {
    WindowsWindow::setEventHandler([](const MethodCall&) { throw std::runtime_error("not a map"); });
    const MethodResult answer = sendEvent(protocol::kKeyboardEvent, Value(true));
    ASSERT_NE(answer.error(), nullptr);
    EXPECT_EQ(answer.error()->code, "event_failed");
    EXPECT_EQ(answer.error()->message, "not a map");
}

TEST_F(WindowsWindowTest, HandlerInstalledBeforeAttachCarriesOver) {
    WindowsWindow::attach(nullptr);
    int events = 0;
    WindowsWindow::setEventHandler([&](const MethodCall&) { ++events; });
    WindowsWindow::attach(&pair.app());
    EXPECT_EQ(sendEvent(protocol::kMouseEvent, Value(Map{{"down", true}})), MethodResult{Value()});
    EXPECT_EQ(events, 1);
}

TEST_F(WindowsWindowTest, CallsAfterTheLinkClosedFailAsNotImplemented) {
    auto closing = std::make_unique<channel::MessengerPair>(queuedPoster(&hostLoop), queuedPoster(&appLoop));
    WindowsWindow::attach(&closing->app());
    WindowsWindow::setEventHandler([](const MethodCall&) {});
    closing.reset();
    // What the home state does when it is disposed after the host has closed the channel.
    WindowsWindow::setEventHandler(nullptr);
    EXPECT_TRUE(failureOf<WindowMethodNotImplemented>(WindowsWindow::setVibration(0)));
}

TEST_F(WindowsWindowTest, AvailabilityArrivesBeforeTheVibrationCallCompletes) {
    std::vector<std::string> log;
    WindowsWindow::setEventHandler([&](const MethodCall& event) {
        log.push_back(event.method + (event.argument.isTrue() ? " true" : " false"));
    });
    actions.controllerConnected = true;
    run([&]() -> QCoro::Task<> {
        co_await WindowsWindow::setVibration(0.5);
        log.push_back("setVibration done");
    }());
    EXPECT_EQ(log, (std::vector<std::string>{"controllerAvailability true", "setVibration done"}));
}

}  // namespace
}  // namespace tocko
