#pragma once
// The Linux capture as a whole: X11 or the kernel's input devices, as the session allows
// (capture_backend_choice), chosen again when that changes and paused while the session is away.
//
// - On a Wayland session that fell back to X11 for want of a readable keyboard, every input node
//   that appears or changes (a Bluetooth keyboard connecting after sign-in, a udev rule enabled
//   with `udevadm trigger`) makes it look again; a readable keyboard moves capture to the devices
//   at once, and the notice that said why keys were missing is withdrawn.
// - logind's view of the session (LogindSessionWatch) is passed on to the backend in use, so
//   nothing is read while another user has the seat or the screen is locked.

#include <QObject>

#include <functional>
#include <memory>

#include "host/capture_filter.h"
#include "host/platform/input_capture.h"
#include "host/platform/linux/evdev_capture.h"

namespace tocko::host::linux_backend {

class LogindSessionWatch;

struct LinuxCaptureSetup {
    bool wayland = false;
    EvdevCaptureSetup devices;
    // The X11 capture (XInput2; a stand-in in tests).
    std::function<std::unique_ptr<InputCapture>(CaptureFilter&, bool acceptInjected)> makeX11;
};

class LinuxInputCapture : public QObject, public InputCapture {
    Q_OBJECT
public:
    // initial: the scan the choice was made from (Wayland sessions only). session: logind's
    // view, or none where there is no logind to ask.
    LinuxInputCapture(CaptureFilter& filter, LinuxCaptureSetup setup, DeviceScan initial,
                      std::unique_ptr<LogindSessionWatch> session, QObject* parent = nullptr);
    ~LinuxInputCapture() override;

    void captureSwitchesChanged() override;
    void sessionForegroundChanged(bool inForeground) override;

    // An input node appeared or changed: on a Wayland session still on X11, look for a keyboard.
    void devicesChanged();

    bool readsDevices() const { return devices_ != nullptr; }
    InputCapture& backend() const { return *backend_; }

private:
    void useDevices(DeviceScan scan);

    CaptureFilter& filter_;
    LinuxCaptureSetup setup_;
    std::unique_ptr<LogindSessionWatch> session_;
    std::unique_ptr<InputCapture> backend_;
    EvdevCapture* devices_ = nullptr;  // backend_, when it reads the devices
    QObject* watchingForKeyboards_ = nullptr;
    bool inForeground_ = true;
};

}  // namespace tocko::host::linux_backend
