#include "host/window_call_handler.h"

#include "channel/window_protocol.h"

#include <optional>
#include <string_view>
#include <utility>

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

// Every member must be there with its type; names in the list that are not text are refused too,
// so a half-read rule never mutes the wrong program.
std::optional<QuietRules> quietRulesFrom(const Value& argument) {
    const Value* fullscreen = argument.find("whileFullscreen");
    const Value* programs = argument.find("programs");
    const Value* passwords = argument.find("inPasswordFields");
    if (!fullscreen || !fullscreen->is<bool>() || !passwords || !passwords->is<bool>() || !programs ||
        !programs->is<channel::List>())
        return std::nullopt;
    QuietRules rules{fullscreen->isTrue(), {}, passwords->isTrue()};
    for (const Value& name : *programs->getIf<channel::List>()) {
        const std::string* text = name.getIf<std::string>();
        if (!text) return std::nullopt;
        rules.programs.push_back(*text);
    }
    return rules;
}

void setQuietRules(const Value& argument, const MethodReply& reply, WindowActions& actions, MethodChannel&) {
    const std::optional<QuietRules> rules = quietRulesFrom(argument);
    if (!rules) {
        reply.error(protocol::kInvalidArgument, protocol::kExpectedQuietRules);
        return;
    }
    actions.setQuietRules(*rules);
    reply.success();
}

void setMuteShortcut(const Value& argument, const MethodReply& reply, WindowActions& actions, MethodChannel&) {
    const std::string* chord = argument.getIf<std::string>();
    if (!chord || !actions.setMuteShortcut(*chord)) {
        reply.error(protocol::kInvalidArgument, protocol::kExpectedShortcut);
        return;
    }
    reply.success();
}

void listWindowPrograms(const Value&, const MethodReply& reply, WindowActions& actions, MethodChannel&) {
    channel::List programs;
    for (const ProgramWindow& program : actions.programWindows())
        programs.emplace_back(channel::Map{{Value("icon"), Value(program.icon)},
                                           {Value("name"), Value(program.name)},
                                           {Value("title"), Value(program.title)}});
    reply.success(Value(std::move(programs)));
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
    {protocol::kSetQuietRules, setQuietRules},
    {protocol::kSetMuteShortcut, setMuteShortcut},
    {protocol::kPauseMuteShortcut, switchCall<&WindowActions::pauseMuteShortcut>},
    {protocol::kListWindowPrograms, listWindowPrograms},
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
