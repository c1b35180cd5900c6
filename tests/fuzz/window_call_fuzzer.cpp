// Sends arbitrary bytes as a call to the host's window channel handler, as a hostile or broken
// application would. Every message must get exactly one reply that decodes, and nothing may
// crash; the actions are inert.

#include "channel/method_channel.h"
#include "channel/window_protocol.h"
#include "host/window_call_handler.h"

#include <cstdlib>
#include <deque>
#include <functional>

using namespace tocko;
using namespace tocko::channel;

namespace {

class InertActions : public host::WindowActions {
public:
    void startDrag() override {}
    void minimize() override {}
    void toggleMaximize() override {}
    void hideWindow() override {}
    void showWindow() override {}
    void quit() override {}
    bool isStartupRegistered() override { return false; }
    bool setStartupRegistered(bool) override { return true; }
    void setGlobalInputEnabled(bool) override {}
    void setMouseHookEnabled(bool) override {}
    bool vibrate(double intensity) override {
        if (!(intensity >= 0.0 && intensity <= 1.0)) std::abort();
        return true;
    }
    void setQuietRules(const host::QuietRules&) override {}
    bool setMuteShortcut(std::string_view) override { return true; }
    void pauseMuteShortcut(bool) override {}
    std::vector<host::ProgramWindow> programWindows() override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::deque<std::function<void()>> tasks;
    const Poster poster = [&tasks](std::function<void()> task) { tasks.push_back(std::move(task)); };
    MessengerPair pair(poster, poster);
    InertActions actions;
    MethodChannel hostChannel(pair.host(), window::kChannelName);
    host::InstallWindowCallHandler(hostChannel, actions);

    int replies = 0;
    pair.app().send(window::kChannelName, ByteView(data, size), [&replies](ByteView reply) {
        ++replies;
        decodeEnvelope(reply);  // throws, and so fails the run, on a reply that does not decode
    });
    while (!tasks.empty()) {
        auto task = std::move(tasks.front());
        tasks.pop_front();
        task();
    }
    if (replies != 1) std::abort();
    return 0;
}
