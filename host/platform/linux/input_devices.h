#pragma once
// Finding the keyboards and mice among the kernel's input devices (/dev/input/event*) by what
// they can report: keys of the letter rows make a keyboard; relative X and Y motion with a left
// button make a mouse. Devices are opened read-only and never grabbed, so every other program
// keeps receiving their input.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tocko::host::linux_backend {

struct DeviceCapabilities {
    bool keyboard = false;
    bool mouse = false;
    // Created through uinput (bus type BUS_VIRTUAL) by remote-desktop or automation tools: its
    // input is injected, as XTEST input is on X11.
    bool isVirtual = false;
    std::string name;
};

// What the kernel says about an open device; nothing when it is not an input device.
using CapabilityProbe = std::function<std::optional<DeviceCapabilities>(int fd)>;
std::optional<DeviceCapabilities> probeInputDevice(int fd);

// The classification of probeInputDevice, over the kernel's capability bits (EVIOCGBIT arrays).
bool hasLetterKeys(const unsigned char* keyBits, std::size_t bytes);
bool hasPointerMotion(const unsigned char* relBits, std::size_t relBytes, const unsigned char* keyBits,
                      std::size_t keyBytes);

// An open device descriptor, closed with its owner.
class DeviceFd {
public:
    explicit DeviceFd(int fd = -1) : fd_(fd) {}
    ~DeviceFd();
    DeviceFd(DeviceFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    DeviceFd& operator=(DeviceFd&& other) noexcept;
    int get() const { return fd_; }

private:
    int fd_;
};

struct InputDevice {
    std::string path;
    DeviceFd fd;
    DeviceCapabilities capabilities;
};

struct DeviceScan {
    std::vector<InputDevice> devices;       // keyboards and mice, open
    std::vector<std::string> unreadable;    // event nodes this user may not open
    int keyboards() const;
};

// Opens one event node: a keyboard or mouse comes back open; anything else is closed again.
// unreadable is set when the node exists but may not be read.
std::optional<InputDevice> openInputDevice(const std::string& path, const CapabilityProbe& probe,
                                           bool* unreadable = nullptr);
// Every event* node of folder, in name order.
DeviceScan scanInputDevices(const std::string& folder, const CapabilityProbe& probe);

}  // namespace tocko::host::linux_backend
