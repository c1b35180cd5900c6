// The whole road of a key in one process, as the program runs it: the capture filter, the record
// queue of the X11 backend, the host's window channel, the event lane, the application's receiver,
// the sound dispatch and the engine's start command, rendered by an offline engine. Once the pack
// is loaded and each category was typed once, a key allocates nothing on that road.

#include "app/sound/host_event_dispatch.h"
#include "channel/qt/queued_poster.h"
#include "app/window/windows_window.h"
#include "audio/signal_measures.h"
#include "channel/method_channel.h"
#include "channel/window_protocol.h"
#include "host/capture_events.h"
#include "host/capture_filter.h"
#include "host/platform/linux/queued_record_sink.h"
#include "sound/sound_fixture.h"
#include "tests/channel/allocation_counter.h"
#include "tests/qt_application.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace tocko {
namespace {

using audio::test_support::renderFrames;
using channel::MethodCall;
using test_support::rms;
namespace protocol = channel::window;

constexpr int kListenFrames = 8192;
// Windows virtual-key codes of keys in each category.
constexpr std::uint32_t kKeyA = 0x41;
constexpr std::uint32_t kKeyP = 0x50;
constexpr std::uint32_t kSpace = 0x20;
constexpr std::uint32_t kReturn = 0x0D;
constexpr std::uint32_t kBack = 0x08;

// The main window's end of the record queue: each record goes out on the channel as a key event.
class HostWindow : public host::CaptureRecordSink {
public:
    explicit HostWindow(channel::MethodChannel& channel) : channel_(channel) {}
    void takeKeyEvent(const host::KeyEventRecord& record) override { channel_.sendKeyEvent(host::keyEvent(record)); }
    void takeMouseEvent(const host::MouseEventRecord&) override {}

private:
    channel::MethodChannel& channel_;
};

class KeyPathAllocationTest : public ::testing::Test {
protected:
    KeyPathAllocationTest() {
        tocko::testing::qtApplication();
        live.vibrationEnabled = false;  // vibration is a call to the host, with its answer
        dispatch.follow(live);
        EXPECT_EQ(test_support::errorOf(engine.preloadPack(live.pack)), std::nullopt);
        renderFrames(engine.audio(), audio::kSampleRate);  // let the tone settle
        WindowsWindow::attach(&pair.app());
        WindowsWindow::setEventHandler(
            [this](const MethodCall& event) {
                ++generalEvents;
                if (const auto failure = dispatch.handleWindowsEvent(event)) throw std::runtime_error(*failure);
            },
            [this](const channel::KeyEvent& event) {
                ++keyEvents;
                dispatch.handleKeyEvent(event);
            });
    }

    ~KeyPathAllocationTest() override {
        WindowsWindow::setEventHandler(nullptr);
        WindowsWindow::attach(nullptr);
    }

    // One transition through the filter, and the loop run until the application has it.
    void type(std::uint32_t virtualKey, bool down) {
        const int before = keyEvents + generalEvents;
        filter.keyboardInput(virtualKey, down ? host::input_message::kKeyDown : host::input_message::kKeyUp, 0);
        ASSERT_TRUE(tocko::testing::runEventsUntil([&] { return keyEvents + generalEvents > before; }));
    }

    test_support::SoundDataRoot data;
    TockoSoundEngine engine{data.path(), TockoSoundEngine::Output::Offline};
    HostEventDispatch::LiveValues live;
    HostEventDispatch dispatch{engine};
    QObject hostLoop;
    QObject appLoop;
    channel::MessengerPair pair{queuedPoster(&hostLoop), queuedPoster(&appLoop), queuedWaker(&hostLoop),
                                queuedWaker(&appLoop)};
    channel::MethodChannel hostChannel{pair.host(), protocol::kChannelName};
    HostWindow window{hostChannel};
    host::linux_backend::QueuedRecordSink recordQueue{window};
    host::CaptureFilter filter{recordQueue, [] { return host::DragDistance{}; }};
    int keyEvents = 0;
    int generalEvents = 0;
};

TEST_F(KeyPathAllocationTest, AKeyAllocatesNothingFromTheFilterToTheMixer) {
    const std::uint32_t keys[] = {kKeyA, kKeyP, kSpace, kReturn, kBack};
    // The first stroke of each category remembers its rate; the loop's own first turns settle.
    for (const std::uint32_t key : keys) {
        type(key, true);
        type(key, false);
    }
    renderFrames(engine.audio(), 4 * kListenFrames);

    for (const std::uint32_t key : keys) {
        SCOPED_TRACE(key);
        for (const bool down : {true, false}) {
            std::size_t allocations = 0;
            {
                const tocko::testing::AllocationCount count;
                type(key, down);
                allocations = count.allocations();
            }
            EXPECT_EQ(allocations, 0u) << (down ? "press" : "release");
            EXPECT_GT(rms(renderFrames(engine.audio(), kListenFrames)), 0.001) << "the stroke sounded";
        }
    }
    EXPECT_EQ(generalEvents, 0) << "every key took the fixed form";
}

}  // namespace
}  // namespace tocko
