#include "app/window/windows_window.h"

#include "channel/method_channel.h"
#include "channel/window_protocol.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tocko {
namespace {

using channel::MethodCall;
using channel::MethodChannel;
using channel::MethodReply;
using channel::MethodResult;
using channel::Value;
namespace protocol = channel::window;

constexpr std::string_view kEventFailed = "event_failed";

struct WindowChannel {
    std::unique_ptr<MethodChannel> channel;
    WindowsWindow::EventHandler eventHandler;
    WindowsWindow::KeyEventHandler keyHandler;
};

WindowChannel& windowChannel() {
    static WindowChannel instance;
    return instance;
}

void installEventHandler() {
    WindowChannel& state = windowChannel();
    if (!state.channel) return;
    state.channel->setKeyEventHandler(
        state.keyHandler ? [handler = state.keyHandler](const channel::KeyEvent& event, const MethodReply& reply) {
            try {
                handler(event);
                reply.success();
            } catch (const std::exception& e) {
                reply.error(kEventFailed, e.what());
            }
        } : channel::KeyEventHandler());
    if (!state.eventHandler) {
        state.channel->setMethodCallHandler({});
        return;
    }
    state.channel->setMethodCallHandler([handler = state.eventHandler](const MethodCall& event, MethodReply reply) {
        try {
            handler(event);
            reply.success();
        } catch (const std::exception& e) {
            reply.error(kEventFailed, e.what());
        }
    });
}

// Suspends a coroutine until the channel delivers the call's reply.
class PendingReply {
public:
    PendingReply() : state_(std::make_shared<State>()) {}

    channel::ResultCallback callback() const {
        return [state = state_](MethodResult result) {
            state->result = std::move(result);
            if (state->waiter) std::exchange(state->waiter, {}).resume();
        };
    }

    bool await_ready() const { return state_->result.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) { state_->waiter = waiter; }
    MethodResult await_resume() { return std::move(*state_->result); }

private:
    struct State {
        std::optional<MethodResult> result;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> state_;
};

QCoro::Task<Value> invoke(std::string_view methodName, Value argument = {}) {
    const std::string method(methodName);
    MethodChannel* channel = windowChannel().channel.get();
    if (!channel) throw WindowMethodNotImplemented(method);
    PendingReply pending;
    channel->invokeMethod(method, argument, pending.callback());
    MethodResult result = co_await pending;
    if (const Value* value = result.successValue()) co_return *value;
    if (const channel::MethodError* error = result.error())
        throw WindowChannelError(error->code, error->message, error->details);
    throw WindowMethodNotImplemented(method);
}

}  // namespace

void WindowsWindow::attach(const channel::BinaryMessenger* messenger) {
    WindowChannel& state = windowChannel();
    state.channel.reset();
    if (!messenger) return;
    state.channel = std::make_unique<MethodChannel>(*messenger, protocol::kChannelName);
    installEventHandler();
}

QCoro::Task<> WindowsWindow::close() { co_await invoke(protocol::kClose); }

QCoro::Task<> WindowsWindow::minimize() { co_await invoke(protocol::kMinimize); }

QCoro::Task<> WindowsWindow::toggleMaximize() { co_await invoke(protocol::kToggleMaximize); }

QCoro::Task<> WindowsWindow::startDrag() { co_await invoke(protocol::kStartDrag); }

QCoro::Task<> WindowsWindow::setGlobalInputEnabled(bool enabled) {
    co_await invoke(protocol::kSetGlobalInputEnabled, enabled);
}

QCoro::Task<> WindowsWindow::setMouseHookEnabled(bool enabled) {
    co_await invoke(protocol::kSetMouseHookEnabled, enabled);
}

QCoro::Task<> WindowsWindow::setStartOnStartup(bool enabled) { co_await invoke(protocol::kSetStartOnStartup, enabled); }

QCoro::Task<bool> WindowsWindow::getStartOnStartup() {
    const Value result = co_await invoke(protocol::kGetStartOnStartup);
    if (result.isNull()) co_return false;
    if (const bool* registered = result.getIf<bool>()) co_return *registered;
    throw WindowChannelError("invalid_result", "Expected a boolean result from \"getStartOnStartup\".");
}

QCoro::Task<> WindowsWindow::setVibration(double intensity) {
    // Kept a double even for 0: the host refuses an integer here.
    co_await invoke(protocol::kSetVibration, Value(intensity));
}

void WindowsWindow::pulseVibration(double intensity) {
    if (MethodChannel* channel = windowChannel().channel.get())
        channel->invokeMethod(protocol::kSetVibration, Value(intensity));
}

QCoro::Task<> WindowsWindow::setQuietRules(QuietRules quiet) {
    channel::List names;
    for (const QString& program : quiet.programs) names.emplace_back(program.toStdString());
    // Built before the await: GCC's coroutines mishandle a braced map inside the awaited call.
    channel::Map rules;
    rules.emplace_back(Value("whileFullscreen"), Value(quiet.whileFullscreen));
    rules.emplace_back(Value("programs"), Value(std::move(names)));
    rules.emplace_back(Value("inPasswordFields"), Value(quiet.inPasswordFields));
    co_await invoke(protocol::kSetQuietRules, Value(std::move(rules)));
}

QCoro::Task<> WindowsWindow::setMuteShortcut(const QString& chord) {
    co_await invoke(protocol::kSetMuteShortcut, Value(chord.toStdString()));
}

QCoro::Task<> WindowsWindow::pauseMuteShortcut(bool paused) {
    co_await invoke(protocol::kPauseMuteShortcut, Value(paused));
}

QCoro::Task<QList<WindowProgram>> WindowsWindow::listWindowPrograms() {
    const Value result = co_await invoke(protocol::kListWindowPrograms);
    QList<WindowProgram> programs;
    const channel::List* entries = result.getIf<channel::List>();
    if (!entries) co_return programs;
    const auto text = [](const Value& entry, std::string_view key) -> const std::string* {
        const Value* value = entry.find(key);
        return value ? value->getIf<std::string>() : nullptr;
    };
    for (const Value& entry : *entries) {
        const std::string* name = text(entry, "name");
        if (!name || name->empty()) continue;
        const std::string* title = text(entry, "title");
        const std::string* icon = text(entry, "icon");
        programs.append({QString::fromStdString(*name), title ? QString::fromStdString(*title) : QString(),
                         icon ? QByteArray::fromBase64(QByteArray::fromStdString(*icon)) : QByteArray()});
    }
    co_return programs;
}

void WindowsWindow::setEventHandler(EventHandler handler, KeyEventHandler keyHandler) {
    windowChannel().eventHandler = std::move(handler);
    windowChannel().keyHandler = std::move(keyHandler);
    installEventHandler();
}

}  // namespace tocko
