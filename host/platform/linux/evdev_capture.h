#pragma once
// Global key and mouse capture from the kernel's input devices, for Wayland sessions, where the
// X server sees only the keys typed into XWayland windows. Each device is read without blocking
// from the GUI thread's event loop (a socket notifier per device, a bounded batch per wake), and
// its records feed the same capture filter as every other backend: key codes are positions,
// mapped by the US position table; motion summed while a button is held decides drags, in
// physical units (1000 per inch, as libinput normalises), so a click on a fast mouse stays one.
//
// Devices are read-only and never grabbed. A descriptor keeps reading whoever sits at the seat,
// whatever the node's permissions say later, so every descriptor is closed while the session is
// away (another user at the seat, the screen locked) and opened again after; a batch is read only
// while the node is still readable. While capture is off only the keyboards stay open, and only
// when a mute shortcut is set (the way back on). Mice and touchpads are opened only while mouse
// clicks are captured. Devices plugged in
// later are followed (udev); one that disappears is closed quietly. A key held by a device as it
// closes, for whatever reason, is forgotten: its release will not be read.

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/capture_filter.h"
#include "host/platform/input_capture.h"
#include "host/platform/linux/input_devices.h"
#include "host/platform/linux/input_event_reader.h"
#include "host/platform/linux/keyboard_layout_map.h"

namespace tocko::host::linux_backend {

class UdevInputMonitor;

struct EvdevCaptureSetup {
    bool acceptInjected = false;
    std::string folder;  // where the event nodes are (/dev/input)
    CapabilityProbe probe = probeInputDevice;
    KeyStateQuery heldKeys = queryHeldKeys;
    // Whether this user may still read the node: logind moves the access to the next user at the
    // seat before its notice reaches the GUI thread, which may be busy meanwhile.
    std::function<bool(const std::string& path)> stillReadable = mayRead;
    bool followHotplug = false;  // watch udev for devices plugged in and out
};

class EvdevCapture : public QObject, public InputCapture {
    Q_OBJECT
public:
    // initial: an already made scan of the folder, so the devices are not opened twice at start.
    EvdevCapture(CaptureFilter& filter, EvdevCaptureSetup setup, DeviceScan initial, QObject* parent = nullptr);
    ~EvdevCapture() override;

    void captureSwitchesChanged() override;
    // Away: every descriptor closed, and the keys held forgotten. Back: opened again.
    void sessionForegroundChanged(bool inForeground) override;

    // A node appeared or went away (from udev, or a test). A removal closes only a device that
    // is gone: a node number the kernel already gave to a new device keeps the new one.
    void deviceAdded(const std::string& path);
    void deviceRemoved(const std::string& path);

    std::vector<std::string> openDevicePaths() const;

private:
    struct Device;

    bool wantsDevices() const { return filter_.wantsKeys() && sessionActive_; }
    void update();
    void openMissing();
    void closeAll();
    void closeWhere(const std::function<bool(const Device&)>& which);
    std::vector<std::pair<unsigned short, unsigned short>> keyboardModels(const DeviceScan* more) const;
    void watch(InputDevice device);
    void readDevice(Device& device);
    void handle(Device& device, const input_event& event);
    void handleKey(Device& device, unsigned code, bool press);
    void handleButton(Device& device, unsigned code, bool press);
    void addMotion(Device& device, const input_event& event);
    void resynchronise(Device& device);
    std::uint32_t injectedFlag(const Device& device, std::uint32_t flag) const;
    ScreenPoint pointer() const;

    CaptureFilter& filter_;
    const EvdevCaptureSetup setup_;
    const KeyboardLayoutMap positions_;
    std::vector<std::unique_ptr<Device>> devices_;
    bool open_ = false;
    bool pointersOpen_ = false;  // mice and touchpads read
    bool sessionActive_ = true;
    std::uint64_t nextSerial_ = 0;
    // The sum of all motion in physical units: only distances from a press matter.
    double pointerX_ = 0, pointerY_ = 0;
    std::unique_ptr<UdevInputMonitor> hotplug_;
};

}  // namespace tocko::host::linux_backend
