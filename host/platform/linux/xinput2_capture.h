#pragma once
// Global key and mouse capture on X11: XInput2 raw events of the master devices, read from a
// private X connection whose socket the GUI thread's event loop watches, so the filter runs on
// the GUI thread as the low-level hooks do on Windows. Input is only observed, never consumed.
//
// Without an X server (Wayland without XWayland, offscreen tests) nothing is captured and
// nothing is reported, like a hook that failed to install.

#include <QObject>

#include <array>
#include <map>
#include <memory>

#include "host/capture_filter.h"
#include "host/platform/input_capture.h"

class QSocketNotifier;
struct _XDisplay;

namespace tocko::host::linux_backend {

class X11ErrorGuard;

class X11KeyboardLayout;

class XInput2Capture : public QObject, public InputCapture {
    Q_OBJECT
public:
    // acceptInjected: take input generated through XTEST as real (tests and the headless demo,
    // where every key comes from XTEST).
    XInput2Capture(CaptureFilter& filter, bool acceptInjected, QObject* parent = nullptr);
    ~XInput2Capture() override;

    bool isActive() const { return display_ != nullptr; }

    // Asks the server for only the events the filter can use now: no raw motion unless a
    // button is held, no buttons while mouse capture is off, nothing while capture is off (keys
    // only, when a mute shortcut can switch it back on), so capture costs nothing while it cannot
    // sound.
    void captureSwitchesChanged() override;
    // Nothing is selected while the screen is locked or another session has the seat.
    void sessionForegroundChanged(bool inForeground) override;

private:
    void open();
    void drainEvents();
    void settleAfterRoundTrip();
    void hierarchyChanged(const void* rawEvent);
    void handleRawEvent(int type, const void* rawEvent);
    void handleKey(int keycode, bool press, int sourceDevice);
    void handleButton(int button, bool press, int masterPointer, int sourceDevice);
    void handleMotion(int masterPointer, int sourceDevice);
    ScreenPoint pointerPosition(int masterPointer) const;
    std::uint32_t injectedFlag(int sourceDevice, std::uint32_t flag);

    CaptureFilter& filter_;
    const bool acceptInjected_;
    _XDisplay* display_ = nullptr;
    // Dropped after the connection closes: closing can still report errors.
    std::unique_ptr<X11ErrorGuard> errorGuard_;
    int opcode_ = 0;
    int selectedMask_ = -1;
    bool inForeground_ = true;
    unsigned long xtestDeviceAtom_ = 0;
    std::map<int, bool> xtestDevices_;  // by source device id, until the hierarchy changes
    std::array<int, 256> keySource_{};  // by keycode: the device that pressed it, while it is down
    std::unique_ptr<X11KeyboardLayout> layout_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tocko::host::linux_backend
