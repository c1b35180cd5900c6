// Key events as the host emits them, through the window channel's bytes and WindowsWindow's event
// receiver, into the sound dispatch, rendered by an offline engine.

#include "app/sound/host_event_dispatch.h"
#include "channel/qt/queued_poster.h"
#include "app/window/windows_window.h"
#include "audio/signal_measures.h"
#include "channel/method_channel.h"
#include "channel/window_protocol.h"
#include "host/capture_events.h"
#include "sound/sound_fixture.h"
#include "tests/qt_application.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace tocko {
namespace {

using audio::test_support::channel;
using audio::test_support::kLeft;
using audio::test_support::kRight;
using audio::test_support::renderFrames;
using channel::MethodCall;
using channel::MethodResult;
using channel::Value;
using test_support::rms;
namespace protocol = channel::window;

constexpr int kListenFrames = 16384;

class ChannelDispatchTest : public ::testing::Test {
protected:
    ChannelDispatchTest() {
        tocko::testing::qtApplication();
        EXPECT_EQ(test_support::errorOf(engine.preloadPack(live.pack)), std::nullopt);
        renderFrames(engine.audio(), audio::kSampleRate);  // let the tone settle
        WindowsWindow::attach(&pair.app());
        WindowsWindow::setEventHandler([this](const MethodCall& event) {
            if (const auto failure = dispatch.handleWindowsEvent(event)) throw std::runtime_error(*failure);
        });
    }

    ~ChannelDispatchTest() override {
        WindowsWindow::setEventHandler(nullptr);
        WindowsWindow::attach(nullptr);
    }

    // Sends the event as the host's main window does and waits until the application answered.
    MethodResult sendFromHost(const MethodCall& event) {
        std::optional<MethodResult> answer;
        hostChannel.invokeMethod(event.method, event.argument, [&](MethodResult r) { answer = std::move(r); });
        while (!answer) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return *answer;
    }

    test_support::SoundDataRoot data;
    TockoSoundEngine engine{data.path(), TockoSoundEngine::Output::Offline};
    HostEventDispatch::LiveValues live;
    HostEventDispatch dispatch{engine};
    QObject hostLoop;
    QObject appLoop;
    channel::MessengerPair pair{queuedPoster(&hostLoop), queuedPoster(&appLoop)};
    channel::MethodChannel hostChannel{pair.host(), protocol::kChannelName};
};

TEST_F(ChannelDispatchTest, KeyEventsFromTheHostPlayWithTheirPan) {
    const struct {
        const char* name;
        bool down;
        double pan;
        int side;  // -1 left louder, 1 right louder
    } cases[] = {
        {"left press", true, -0.45, -1},
        {"left release", false, -0.45, -1},
        {"right press", true, 0.45, 1},
        {"right release", false, 0.45, 1},
    };
    EXPECT_LT(rms(renderFrames(engine.audio(), kListenFrames)), 1e-6) << "silent before any event";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MethodCall event = host::keyboardEventCall({"space", c.down, c.pan, 0});
        EXPECT_EQ(sendFromHost(event), MethodResult{Value()});
        const std::vector<float> out = renderFrames(engine.audio(), kListenFrames);
        const double left = rms(channel(out, kLeft));
        const double right = rms(channel(out, kRight));
        ASSERT_GT(left + right, 0.001);
        if (c.side < 0)
            EXPECT_GT(left, 1.5 * right);
        else
            EXPECT_GT(right, 1.5 * left);
    }
}

TEST_F(ChannelDispatchTest, AMalformedEventFailsInItsReplyAndTheNextOnePlays) {
    const MethodResult answer = sendFromHost({std::string(protocol::kKeyboardEvent), Value(true)});
    ASSERT_NE(answer.error(), nullptr);
    EXPECT_EQ(answer.error()->code, "event_failed");
    EXPECT_LT(rms(renderFrames(engine.audio(), kListenFrames)), 1e-6);

    EXPECT_EQ(sendFromHost(host::keyboardEventCall({"alpha", true, 0.0, 0})), MethodResult{Value()});
    EXPECT_GT(rms(renderFrames(engine.audio(), kListenFrames)), 0.001);
}

}  // namespace
}  // namespace tocko
