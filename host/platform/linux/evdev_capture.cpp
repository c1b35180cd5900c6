#include "host/platform/linux/evdev_capture.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "host/platform/linux/key_positions.h"
#include "host/platform/linux/udev_input_monitor.h"

namespace tocko::host::linux_backend {

namespace {
using namespace input_message;

// Kernel key codes beyond this have no X keycode and no place in the position table.
constexpr unsigned kLastMappedKey = 255 - kEvdevToXKeycode;
// Physical units per inch of every motion: what libinput normalises to, and what it assumes of a
// mouse the hardware database does not know.
constexpr double kUnitsPerInch = 1000.0;
constexpr double kMillimetresPerInch = 25.4;
}  // namespace

struct EvdevCapture::Device {
    std::uint64_t serial = 0;  // who it is, where a path may already name a newer device
    InputDevice input;
    InputEventReader reader;
    std::unique_ptr<QSocketNotifier> notifier;
    double pendingX = 0, pendingY = 0;
    std::optional<int> touchX, touchY;  // the finger's last absolute position while it touches
    bool dropping = false;  // the kernel's buffer overran: skip to the next complete report
    HeldKeys held;  // the keys this device last said are down, as the filter was told
};

EvdevCapture::EvdevCapture(CaptureFilter& filter, EvdevCaptureSetup setup, DeviceScan initial, QObject* parent)
    : QObject(parent), filter_(filter), setup_(std::move(setup)) {
    open_ = true;
    const auto keyboards = keyboardModels(&initial);
    for (InputDevice& device : initial.devices)
        if (worthReading(device.capabilities, keyboards, filter_.mouseHookEnabled())) watch(std::move(device));
    pointersOpen_ = filter_.mouseHookEnabled();
    if (setup_.followHotplug) {
        hotplug_ = std::make_unique<UdevInputMonitor>();
        connect(hotplug_.get(), &UdevInputMonitor::added, this, [this](const QString& path) { deviceAdded(path.toStdString()); });
        connect(hotplug_.get(), &UdevInputMonitor::removed, this, [this](const QString& path) { deviceRemoved(path.toStdString()); });
    }
    update();
}

EvdevCapture::~EvdevCapture() = default;

void EvdevCapture::captureSwitchesChanged() {
    update();
}

void EvdevCapture::sessionForegroundChanged(bool inForeground) {
    sessionActive_ = inForeground;
    update();
}

void EvdevCapture::update() {
    if (!wantsDevices()) {
        // Keys held as the descriptors close are released where this program cannot see.
        if (open_) closeAll();
        return;
    }
    // Open for the mute shortcut alone, the keyboards are enough.
    const bool mouse = filter_.globalInputEnabled() && filter_.mouseHookEnabled();
    if (!mouse && pointersOpen_)
        closeWhere([](const Device& d) { return !d.input.capabilities.keyboard && !d.input.capabilities.mediaKeys; });
    const bool rescan = !open_ || (mouse && !pointersOpen_);
    open_ = true;
    pointersOpen_ = mouse;
    if (rescan) openMissing();
}

void EvdevCapture::openMissing() {
    closeWhere([](const Device& d) { return deviceGone(d.input.fd.get()); });
    DeviceScan scan = scanInputDevices(setup_.folder, setup_.probe, openDevicePaths());
    const auto keyboards = keyboardModels(&scan);
    for (InputDevice& device : scan.devices)
        if (worthReading(device.capabilities, keyboards, pointersOpen_)) watch(std::move(device));
}

void EvdevCapture::closeAll() {
    open_ = pointersOpen_ = false;
    closeWhere([](const Device&) { return true; });
}

void EvdevCapture::closeWhere(const std::function<bool(const Device&)>& which) {
    // Whatever closes a device, the releases of the keys it holds will not be read.
    std::erase_if(devices_, [&](const std::unique_ptr<Device>& device) {
        if (!which(*device)) return false;
        for (unsigned code = 0; code <= kLastMappedKey; ++code)
            if (device->held[code]) filter_.forgetKey(code + kEvdevToXKeycode);
        return true;
    });
}

std::vector<std::pair<unsigned short, unsigned short>> EvdevCapture::keyboardModels(const DeviceScan* more) const {
    std::vector<std::pair<unsigned short, unsigned short>> models;
    auto add = [&](const DeviceCapabilities& c) {
        if (c.keyboard) models.emplace_back(c.vendor, c.product);
    };
    for (const auto& device : devices_) add(device->input.capabilities);
    if (more)
        for (const InputDevice& device : more->devices) add(device.capabilities);
    return models;
}

void EvdevCapture::deviceAdded(const std::string& path) {
    if (!open_ || path.rfind(setup_.folder + "/event", 0) != 0) return;
    deviceRemoved(path);  // a node number reused before the old device's removal was seen
    if (std::ranges::any_of(devices_, [&](const auto& d) { return d->input.path == path; })) return;
    std::optional<InputDevice> device = openInputDevice(path, setup_.probe);
    if (!device) return;
    const bool keyboard = device->capabilities.keyboard;
    if (worthReading(device->capabilities, keyboardModels(nullptr), pointersOpen_)) watch(std::move(*device));
    // Its media-key node may have come first and been passed over.
    if (keyboard) openMissing();
}

void EvdevCapture::deviceRemoved(const std::string& path) {
    closeWhere([&](const Device& d) { return d.input.path == path && deviceGone(d.input.fd.get()); });
}

std::vector<std::string> EvdevCapture::openDevicePaths() const {
    std::vector<std::string> paths;
    for (const auto& device : devices_) paths.push_back(device->input.path);
    return paths;
}

void EvdevCapture::watch(InputDevice input) {
    auto device = std::make_unique<Device>();
    device->serial = nextSerial_++;
    device->input = std::move(input);
    device->notifier = std::make_unique<QSocketNotifier>(device->input.fd.get(), QSocketNotifier::Read);
    Device* raw = device.get();
    connect(device->notifier.get(), &QSocketNotifier::activated, this, [this, raw] { readDevice(*raw); });
    devices_.push_back(std::move(device));
}

void EvdevCapture::readDevice(Device& device) {
    // What waits in the buffer may be the next user's keys: nothing is read once the node is no
    // longer ours to read, and the device is closed as if unplugged.
    if (setup_.stillReadable(device.input.path)) {
        const CaptureFilter::Batch batch(filter_);
        const auto status = device.reader.readFrom(device.input.fd.get(), [&](const input_event& event) { handle(device, event); });
        if (status == InputEventReader::Status::Open) return;
    }
    // Closed once its notifier has returned, by who it is: by then its node number may belong to
    // a device plugged in since.
    device.notifier->setEnabled(false);
    QMetaObject::invokeMethod(
        this, [this, serial = device.serial] { closeWhere([&](const Device& d) { return d.serial == serial; }); },
        Qt::QueuedConnection);
}

ScreenPoint EvdevCapture::pointer() const {
    return {static_cast<std::int32_t>(std::lround(pointerX_)), static_cast<std::int32_t>(std::lround(pointerY_))};
}

std::uint32_t EvdevCapture::injectedFlag(const Device& device, std::uint32_t flag) const {
    return device.input.capabilities.isVirtual && !setup_.acceptInjected ? flag : 0;
}

void EvdevCapture::handle(Device& device, const input_event& event) {
    if (event.type == EV_SYN) {
        if (event.code == SYN_DROPPED) {
            device.dropping = true;
        } else if (event.code == SYN_REPORT && device.dropping) {
            device.dropping = false;
            device.pendingX = device.pendingY = 0;
            device.touchX.reset();
            device.touchY.reset();
            resynchronise(device);
        } else if (event.code == SYN_REPORT && (device.pendingX != 0 || device.pendingY != 0)) {
            // One report's X and Y are one move.
            pointerX_ += device.pendingX;
            pointerY_ += device.pendingY;
            device.pendingX = device.pendingY = 0;
            if (filter_.wantsPointer(kMouseMove))
                filter_.mouseInput(kMouseMove, pointer(), injectedFlag(device, kMouseInjectedFlag));
        }
        return;
    }
    if (device.dropping) return;
    if (event.type == EV_REL || event.type == EV_ABS) return addMotion(device, event);
    // Value 2 is the kernel's auto-repeat: the filter would drop it, so it goes no further.
    if (event.type != EV_KEY || (event.value != 0 && event.value != 1)) return;
    const bool press = event.value == 1;
    if (event.code == BTN_TOUCH) {
        // A finger put down or lifted: where it was is no motion.
        device.touchX.reset();
        device.touchY.reset();
    } else if (event.code == BTN_LEFT || event.code == BTN_RIGHT || event.code == BTN_MIDDLE) {
        handleButton(device, event.code, press);
    } else if (event.code <= kLastMappedKey) {
        device.held[event.code] = press;
        handleKey(device, event.code, press);
    }
}

void EvdevCapture::addMotion(Device& device, const input_event& event) {
    const DeviceCapabilities& c = device.input.capabilities;
    if (event.type == EV_REL) {
        const double scale = c.dpi > 0 ? kUnitsPerInch / c.dpi : 1.0;
        if (event.code == REL_X) device.pendingX += event.value * scale;
        if (event.code == REL_Y) device.pendingY += event.value * scale;
        return;
    }
    // A touchpad's finger position; without its size in millimetres no distance can be told.
    if ((event.code != ABS_X && event.code != ABS_Y) || c.resolution <= 0) return;
    std::optional<int>& last = event.code == ABS_X ? device.touchX : device.touchY;
    double& pending = event.code == ABS_X ? device.pendingX : device.pendingY;
    if (last) pending += (event.value - *last) * kUnitsPerInch / (c.resolution * kMillimetresPerInch);
    last = event.value;
}

void EvdevCapture::handleKey(Device& device, unsigned code, bool press) {
    const int keycode = static_cast<int>(code) + kEvdevToXKeycode;
    // Kernel devices know only positions, so the key's code and its position are one.
    const std::uint32_t position = positions_.virtualKey(keycode);
    filter_.keyboardInput(position, press ? kKeyDown : kKeyUp, injectedFlag(device, kKeyInjectedFlag),
                          static_cast<std::uint32_t>(keycode), position);
}

void EvdevCapture::resynchronise(Device& device) {
    // What the overrun swallowed: the keys as the kernel holds them now, told as the changes
    // they are (a release lost in the overrun would leave the key held and its next press silent).
    const std::optional<HeldKeys> now = setup_.heldKeys(device.input.fd.get());
    if (!now) return;
    for (unsigned code = 0; code <= kLastMappedKey; ++code) {
        if (device.held[code] == (*now)[code]) continue;
        device.held[code] = (*now)[code];
        handleKey(device, code, (*now)[code]);
    }
}

void EvdevCapture::handleButton(Device& device, unsigned code, bool press) {
    std::uint32_t message = 0;
    switch (code) {
    case BTN_LEFT: message = press ? kLeftButtonDown : kLeftButtonUp; break;
    case BTN_RIGHT: message = press ? kRightButtonDown : kRightButtonUp; break;
    default: message = press ? kMiddleButtonDown : kMiddleButtonUp; break;
    }
    filter_.mouseInput(message, pointer(), injectedFlag(device, kMouseInjectedFlag));
}

}  // namespace tocko::host::linux_backend
