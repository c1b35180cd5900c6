#include "host/platform/linux/linux_input_capture.h"

#include <cstdio>
#include <utility>

#include "host/platform/linux/capture_backend_choice.h"
#include "host/platform/linux/logind_session_watch.h"
#include "host/platform/linux/udev_input_monitor.h"

namespace tocko::host::linux_backend {

LinuxInputCapture::LinuxInputCapture(CaptureFilter& filter, LinuxCaptureSetup setup, DeviceScan initial,
                                     std::unique_ptr<LogindSessionWatch> session, QObject* parent)
    : QObject(parent), filter_(filter), setup_(std::move(setup)), session_(std::move(session)) {
    const CaptureChoice choice = chooseCaptureBackend({setup_.wayland, initial.keyboards()});
    setUserNotice(std::string(choice.notice));
    if (choice.backend == CaptureBackend::InputDevices) {
        useDevices(std::move(initial));
    } else {
        backend_ = setup_.makeX11(filter_, setup_.devices.acceptInjected);
        if (setup_.wayland && setup_.devices.followHotplug) {
            auto* monitor = new UdevInputMonitor(this);
            connect(monitor, &UdevInputMonitor::added, this, &LinuxInputCapture::devicesChanged);
            watchingForKeyboards_ = monitor;
        }
    }
    if (session_) {
        connect(session_.get(), &LogindSessionWatch::foregroundChanged, this, &LinuxInputCapture::sessionForegroundChanged);
        if (!session_->inForeground()) sessionForegroundChanged(false);
    }
}

LinuxInputCapture::~LinuxInputCapture() = default;

void LinuxInputCapture::captureSwitchesChanged() {
    backend_->captureSwitchesChanged();
}

void LinuxInputCapture::sessionForegroundChanged(bool inForeground) {
    inForeground_ = inForeground;
    backend_->sessionForegroundChanged(inForeground);
    // A keyboard that became readable meanwhile.
    if (inForeground) devicesChanged();
}

void LinuxInputCapture::devicesChanged() {
    // While the session is away its keyboards are not opened, not even to look.
    if (devices_ || !setup_.wayland || !inForeground_) return;
    DeviceScan scan = scanInputDevices(setup_.devices.folder, setup_.devices.probe);
    if (chooseCaptureBackend({true, scan.keyboards()}).backend != CaptureBackend::InputDevices) return;
    std::fprintf(stderr, "tocko_tap: a keyboard can be read now; every key is heard from here on\n");
    backend_.reset();
    // What the X server's keys held is released where the devices' reader never looked.
    filter_.forgetAllKeys();
    useDevices(std::move(scan));
    setUserNotice({});
    // Its own signal may have brought us here.
    if (QObject* monitor = std::exchange(watchingForKeyboards_, nullptr)) monitor->deleteLater();
}

void LinuxInputCapture::useDevices(DeviceScan scan) {
    auto devices = std::make_unique<EvdevCapture>(filter_, setup_.devices, std::move(scan));
    devices_ = devices.get();
    backend_ = std::move(devices);
    if (!inForeground_) backend_->sessionForegroundChanged(false);
}

}  // namespace tocko::host::linux_backend
