#include "host/window_call_handler.h"

#include "channel/window_protocol.h"

#include <string_view>

namespace tocko::host {
namespace {

using channel::MethodCall;
using channel::MethodChannel;
using channel::MethodReply;
using channel::Value;
namespace protocol = channel::window;

using Action = void (*)(const Value& argument, const MethodReply& reply, WindowActions& actions,
                        MethodChannel& channel);

struct CallEntry {
    std::string_view method;
    Action action;
};

// Runs `apply` with the argument only when it is a boolean; anything else (missing, null, an
// integer, text) is refused before anything happens.
template <class Apply> void withBoolean(const Value& argument, const MethodReply& reply, Apply apply) {
    const bool* value = argument.getIf<bool>();
    if (!value) {
        reply.error(protocol::kInvalidArgument, protocol::kExpectedBoolean);
        return;
    }
    apply(*value);
}

// NaN compares false both ways, so it lands on 0 rather than reaching the motor-speed
// conversion, where it would be undefined.
double clampIntensity(double intensity) {
    if (!(intensity > 0.0)) return 0.0;
    return intensity > 1.0 ? 1.0 : intensity;
}

// The calls that only act and answer null.
template <void (WindowActions::*act)()>
void plainCall(const Value&, const MethodReply& reply, WindowActions& actions, MethodChannel&) {
    (actions.*act)();
    reply.success();
}

template <void (WindowActions::*set)(bool)>
void switchCall(const Value& argument, const MethodReply& reply, WindowActions& actions, MethodChannel&) {
    withBoolean(argument, reply, [&](bool enabled) {
        (actions.*set)(enabled);
        reply.success();
    });
}

void getStartOnStartup(const Value&, const MethodReply& reply, WindowActions& actions, MethodChannel&) {
    reply.success(actions.isStartupRegistered());
}

void setStartOnStartup(const Value& argument, const MethodReply& reply, WindowActions& actions, MethodChannel&) {
    withBoolean(argument, reply, [&](bool enabled) {
        if (actions.setStartupRegistered(enabled))
            reply.success();
        else
            reply.error(protocol::kStartupFailed, protocol::kStartupFailedMessage);
    });
}

void setVibration(const Value& argument, const MethodReply& reply, WindowActions& actions, MethodChannel& channel) {
    const double* intensity = argument.getIf<double>();
    if (!intensity) {
        reply.error(protocol::kInvalidArgument, protocol::kExpectedDouble);
        return;
    }
    const bool available = actions.vibrate(clampIntensity(*intensity));
    // The application reads availability before it sees this call complete.
    channel.invokeMethod(protocol::kControllerAvailability, available);
    reply.success();
}

constexpr CallEntry kCallTable[] = {
    {protocol::kStartDrag, plainCall<&WindowActions::startDrag>},
    {protocol::kMinimize, plainCall<&WindowActions::minimize>},
    {protocol::kToggleMaximize, plainCall<&WindowActions::toggleMaximize>},
    {protocol::kClose, plainCall<&WindowActions::hideWindow>},
    {protocol::kShowWindow, plainCall<&WindowActions::showWindow>},
    {protocol::kQuit, plainCall<&WindowActions::quit>},
    {protocol::kGetStartOnStartup, getStartOnStartup},
    {protocol::kSetStartOnStartup, setStartOnStartup},
    {protocol::kSetGlobalInputEnabled, switchCall<&WindowActions::setGlobalInputEnabled>},
    {protocol::kSetMouseHookEnabled, switchCall<&WindowActions::setMouseHookEnabled>},
    {protocol::kSetVibration, setVibration},
};

}  // namespace

void HandleWindowCall(const MethodCall& call, const MethodReply& reply, WindowActions& actions,
                      MethodChannel& channel) {
    for (const CallEntry& entry : kCallTable) {
        if (entry.method == call.method) {
            entry.action(call.argument, reply, actions, channel);
            return;
        }
    }
    reply.notImplemented();
}

void InstallWindowCallHandler(MethodChannel& channel, WindowActions& actions) {
    channel.setMethodCallHandler([&channel, &actions](const MethodCall& call, MethodReply reply) {
        HandleWindowCall(call, reply, actions, channel);
    });
}

}  // namespace tocko::host
