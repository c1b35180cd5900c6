#pragma once
// Global key and mouse capture from the kernel's input devices, for Wayland sessions, where the
// X server sees only the keys typed into XWayland windows. Each keyboard and mouse is read
// without blocking from the GUI thread's event loop (a socket notifier per device), and its
// records feed the same capture filter as every other backend: key codes are positions, mapped
// by the US position table; relative motion summed while a button is held decides drags.
//
// Devices are read-only and never grabbed. Switching capture off closes every descriptor;
// switching it on opens them again. Devices plugged in later are followed (udev), and one that
// disappears is closed quietly.

#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "host/capture_filter.h"
#include "host/platform/input_capture.h"
#include "host/platform/linux/input_devices.h"
#include "host/platform/linux/input_event_reader.h"
#include "host/platform/linux/keyboard_layout_map.h"

class QSocketNotifier;

namespace tocko::host::linux_backend {

class UdevInputMonitor;

class EvdevCapture : public QObject, public InputCapture {
    Q_OBJECT
public:
    // folder: where the event nodes are (/dev/input). initial: an already made scan of it, so
    // the devices are not opened twice at start. followHotplug: watch udev for new devices.
    EvdevCapture(CaptureFilter& filter, bool acceptInjected, std::string folder, CapabilityProbe probe,
                 DeviceScan initial, bool followHotplug, QObject* parent = nullptr);
    ~EvdevCapture() override;

    void captureSwitchesChanged() override;

    // A node appeared or went away (from udev, or a test).
    void deviceAdded(const std::string& path);
    void deviceRemoved(const std::string& path);

    std::vector<std::string> openDevicePaths() const;

private:
    struct Device;

    void openAll();
    void closeAll();
    void watch(InputDevice device);
    void readDevice(Device& device);
    void handle(Device& device, const input_event& event);
    void handleButton(Device& device, unsigned code, bool press);
    std::uint32_t injectedFlag(const Device& device, std::uint32_t flag) const;

    CaptureFilter& filter_;
    const bool acceptInjected_;
    const std::string folder_;
    const CapabilityProbe probe_;
    const KeyboardLayoutMap positions_;
    std::vector<std::unique_ptr<Device>> devices_;
    bool open_ = false;
    ScreenPoint pointer_;  // the sum of all relative motion: only distances from a press matter
    std::unique_ptr<UdevInputMonitor> hotplug_;
};

}  // namespace tocko::host::linux_backend
