#include "host/platform/linux/evdev_capture.h"

#include <QSocketNotifier>

#include <algorithm>
#include <utility>

#include "host/platform/linux/key_positions.h"
#include "host/platform/linux/udev_input_monitor.h"

namespace tocko::host::linux_backend {

namespace {
using namespace input_message;

// Kernel key codes beyond this have no X keycode and no place in the position table.
constexpr unsigned kLastMappedKey = 255 - kEvdevToXKeycode;
}  // namespace

struct EvdevCapture::Device {
    InputDevice input;
    InputEventReader reader;
    std::unique_ptr<QSocketNotifier> notifier;
    int pendingX = 0;
    int pendingY = 0;
    bool dropping = false;  // the kernel's buffer overran: skip to the next complete report
};

EvdevCapture::EvdevCapture(CaptureFilter& filter, bool acceptInjected, std::string folder, CapabilityProbe probe,
                           DeviceScan initial, bool followHotplug, QObject* parent)
    : QObject(parent),
      filter_(filter),
      acceptInjected_(acceptInjected),
      folder_(std::move(folder)),
      probe_(std::move(probe)) {
    for (InputDevice& device : initial.devices) watch(std::move(device));
    open_ = true;
    if (followHotplug) {
        hotplug_ = std::make_unique<UdevInputMonitor>();
        connect(hotplug_.get(), &UdevInputMonitor::added, this, [this](const QString& path) { deviceAdded(path.toStdString()); });
        connect(hotplug_.get(), &UdevInputMonitor::removed, this, [this](const QString& path) { deviceRemoved(path.toStdString()); });
    }
    captureSwitchesChanged();
}

EvdevCapture::~EvdevCapture() = default;

void EvdevCapture::captureSwitchesChanged() {
    if (filter_.wantsKeys() && !open_)
        openAll();
    else if (!filter_.wantsKeys() && open_)
        closeAll();
}

void EvdevCapture::openAll() {
    open_ = true;
    for (InputDevice& device : scanInputDevices(folder_, probe_).devices) watch(std::move(device));
}

void EvdevCapture::closeAll() {
    open_ = false;
    devices_.clear();
}

void EvdevCapture::deviceAdded(const std::string& path) {
    if (!open_ || path.rfind(folder_ + "/event", 0) != 0) return;
    deviceRemoved(path);  // a node number reused before its removal was seen
    if (auto device = openInputDevice(path, probe_)) watch(std::move(*device));
}

void EvdevCapture::deviceRemoved(const std::string& path) {
    std::erase_if(devices_, [&](const std::unique_ptr<Device>& device) { return device->input.path == path; });
}

std::vector<std::string> EvdevCapture::openDevicePaths() const {
    std::vector<std::string> paths;
    for (const auto& device : devices_) paths.push_back(device->input.path);
    return paths;
}

void EvdevCapture::watch(InputDevice input) {
    auto device = std::make_unique<Device>();
    device->input = std::move(input);
    device->notifier = std::make_unique<QSocketNotifier>(device->input.fd.get(), QSocketNotifier::Read);
    Device* raw = device.get();
    connect(device->notifier.get(), &QSocketNotifier::activated, this, [this, raw] { readDevice(*raw); });
    devices_.push_back(std::move(device));
}

void EvdevCapture::readDevice(Device& device) {
    const auto status = device.reader.readFrom(device.input.fd.get(), [&](const input_event& event) { handle(device, event); });
    if (status == InputEventReader::Status::Open) return;
    // Unplugged: closed once its notifier has returned.
    device.notifier->setEnabled(false);
    QMetaObject::invokeMethod(this, [this, path = device.input.path] { deviceRemoved(path); }, Qt::QueuedConnection);
}

std::uint32_t EvdevCapture::injectedFlag(const Device& device, std::uint32_t flag) const {
    return device.input.capabilities.isVirtual && !acceptInjected_ ? flag : 0;
}

void EvdevCapture::handle(Device& device, const input_event& event) {
    if (event.type == EV_SYN) {
        if (event.code == SYN_DROPPED) {
            device.dropping = true;
        } else if (event.code == SYN_REPORT && device.dropping) {
            device.dropping = false;
            device.pendingX = device.pendingY = 0;
        } else if (event.code == SYN_REPORT && (device.pendingX || device.pendingY)) {
            // One report's X and Y are one move.
            pointer_.x += device.pendingX;
            pointer_.y += device.pendingY;
            device.pendingX = device.pendingY = 0;
            if (filter_.wantsPointer(kMouseMove))
                filter_.mouseInput(kMouseMove, pointer_, injectedFlag(device, kMouseInjectedFlag));
        }
        return;
    }
    if (device.dropping) return;
    if (event.type == EV_REL) {
        if (event.code == REL_X) device.pendingX += event.value;
        if (event.code == REL_Y) device.pendingY += event.value;
        return;
    }
    // Value 2 is the kernel's auto-repeat: the filter would drop it, so it goes no further.
    if (event.type != EV_KEY || (event.value != 0 && event.value != 1)) return;
    const bool press = event.value == 1;
    if (event.code == BTN_LEFT || event.code == BTN_RIGHT || event.code == BTN_MIDDLE) {
        handleButton(device, event.code, press);
    } else if (event.code <= kLastMappedKey) {
        const int keycode = static_cast<int>(event.code) + kEvdevToXKeycode;
        filter_.keyboardInput(positions_.virtualKey(keycode), press ? kKeyDown : kKeyUp,
                              injectedFlag(device, kKeyInjectedFlag), static_cast<std::uint32_t>(keycode));
    }
}

void EvdevCapture::handleButton(Device& device, unsigned code, bool press) {
    std::uint32_t message = 0;
    switch (code) {
    case BTN_LEFT: message = press ? kLeftButtonDown : kLeftButtonUp; break;
    case BTN_RIGHT: message = press ? kRightButtonDown : kRightButtonUp; break;
    default: message = press ? kMiddleButtonDown : kMiddleButtonUp; break;
    }
    filter_.mouseInput(message, pointer_, injectedFlag(device, kMouseInjectedFlag));
}

}  // namespace tocko::host::linux_backend
