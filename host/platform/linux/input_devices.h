#pragma once
// Finding the devices worth reading among the kernel's input devices (/dev/input/event*) by what
// they can report: keys of the letter rows make a keyboard; relative X and Y motion with a left
// button a mouse; absolute X and Y with finger tools and a button a touchpad (its clicks only,
// taps are the compositor's gesture); a node of media keys alone the extra keys of a keyboard.
// Devices are opened read-only and never grabbed, so every other program keeps receiving their
// input.

#include <sys/types.h>

#include <bitset>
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
    bool touchpad = false;
    // Keys only, among them volume or playback keys: a keyboard's "Consumer Control" node or a
    // laptop's hotkeys.
    bool mediaKeys = false;
    // Counts per inch of a mouse's relative motion, from the hardware database; 0 when unknown.
    int dpi = 0;
    // Units per millimetre of a touchpad's absolute X and Y (EVIOCGABS); 0 when unknown.
    int resolution = 0;
    unsigned short bus = 0, vendor = 0, product = 0;
};

// What the kernel says about an open device; nothing when it is not an input device.
using CapabilityProbe = std::function<std::optional<DeviceCapabilities>(int fd)>;
std::optional<DeviceCapabilities> probeInputDevice(int fd);

// The keys a device holds down now (EVIOCGKEY), by kernel key code; nothing when it cannot say.
using HeldKeys = std::bitset<256>;
using KeyStateQuery = std::function<std::optional<HeldKeys>(int fd)>;
std::optional<HeldKeys> queryHeldKeys(int fd);
// Whether this process may read the node now (its access list can change under an open descriptor).
bool mayRead(const std::string& path);

// The classification of probeInputDevice, over the kernel's capability bits (EVIOCGBIT arrays).
bool hasLetterKeys(const unsigned char* keyBits, std::size_t bytes);
bool hasPointerMotion(const unsigned char* relBits, std::size_t relBytes, const unsigned char* keyBits,
                      std::size_t keyBytes);
bool isTouchpad(const unsigned char* absBits, std::size_t absBytes, const unsigned char* keyBits, std::size_t keyBytes);
bool hasMediaKeysOnly(const unsigned char* eventBits, std::size_t eventBytes, const unsigned char* keyBits,
                      std::size_t keyBytes);
// The default of a MOUSE_DPI hardware-database entry ("400@125 *800@125 1600@125": the starred
// one, else the first); 0 when there is none.
int defaultMouseDpi(const char* property);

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
    std::vector<InputDevice> devices;       // every device worth reading, open
    std::vector<std::string> unreadable;    // event nodes this user may not open
    int keyboards() const;
};

// Whether a device is one to read now. A media-key node is read when it belongs to a keyboard:
// built in (the laptop's own bus) or from the same maker and model as a keyboard present
// (keyboards: the vendor:product pairs of the keyboards present). Mice and touchpads only
// while mouse clicks are captured.
bool worthReading(const DeviceCapabilities& device, const std::vector<std::pair<unsigned short, unsigned short>>& keyboards,
                  bool mouseCaptured);

// Opens one event node: a device of a kind above comes back open; anything else is closed again.
// unreadable is set when the node exists but may not be read.
std::optional<InputDevice> openInputDevice(const std::string& path, const CapabilityProbe& probe,
                                           bool* unreadable = nullptr);
// Every event* node of folder, in name order, but those in skip.
DeviceScan scanInputDevices(const std::string& folder, const CapabilityProbe& probe,
                            const std::vector<std::string>& skip = {});

// Whether the device behind an open descriptor is gone (unplugged: the kernel hangs it up).
bool deviceGone(int fd);

}  // namespace tocko::host::linux_backend
