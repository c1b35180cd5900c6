#include "host/platform/linux/input_devices.h"

#include <fcntl.h>
#include <libudev.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace tocko::host::linux_backend {

namespace {
bool bitSet(const unsigned char* bits, std::size_t bytes, unsigned bit) {
    return bit / 8 < bytes && (bits[bit / 8] >> (bit % 8)) & 1;
}

// The hardware database's MOUSE_DPI for the device behind fd, through udev; 0 when none.
int hardwareDatabaseDpi(int fd) {
    struct stat node {};
    if (::fstat(fd, &node) != 0 || !S_ISCHR(node.st_mode)) return 0;
    udev* context = udev_new();
    if (!context) return 0;
    int dpi = 0;
    if (udev_device* device = udev_device_new_from_devnum(context, 'c', node.st_rdev)) {
        dpi = defaultMouseDpi(udev_device_get_property_value(device, "MOUSE_DPI"));
        udev_device_unref(device);
    }
    udev_unref(context);
    return dpi;
}
}  // namespace

bool hasLetterKeys(const unsigned char* keyBits, std::size_t bytes) {
    // The top letter row: power buttons and media remotes report a handful of keys, never these.
    for (unsigned key = KEY_Q; key <= KEY_P; ++key)
        if (!bitSet(keyBits, bytes, key)) return false;
    return true;
}

bool hasPointerMotion(const unsigned char* relBits, std::size_t relBytes, const unsigned char* keyBits,
                      std::size_t keyBytes) {
    return bitSet(relBits, relBytes, REL_X) && bitSet(relBits, relBytes, REL_Y) &&
           bitSet(keyBits, keyBytes, BTN_LEFT);
}

bool isTouchpad(const unsigned char* absBits, std::size_t absBytes, const unsigned char* keyBits, std::size_t keyBytes) {
    // A finger tool tells a touchpad from a tablet (pen) or a joystick; the button makes it one
    // that clicks. Touchscreens report no finger tool.
    return bitSet(absBits, absBytes, ABS_X) && bitSet(absBits, absBytes, ABS_Y) &&
           bitSet(keyBits, keyBytes, BTN_TOOL_FINGER) && !bitSet(keyBits, keyBytes, BTN_TOOL_PEN) &&
           bitSet(keyBits, keyBytes, BTN_LEFT);
}

bool hasMediaKeysOnly(const unsigned char* eventBits, std::size_t eventBytes, const unsigned char* keyBits,
                      std::size_t keyBytes) {
    if (bitSet(eventBits, eventBytes, EV_REL) || bitSet(eventBits, eventBytes, EV_ABS)) return false;
    for (unsigned key : {KEY_MUTE, KEY_VOLUMEDOWN, KEY_VOLUMEUP, KEY_PLAYPAUSE, KEY_NEXTSONG})
        if (bitSet(keyBits, keyBytes, key)) return true;
    return false;
}

int defaultMouseDpi(const char* property) {
    if (!property) return 0;
    const char* star = std::strchr(property, '*');
    const int dpi = std::atoi(star ? star + 1 : property);
    return dpi > 0 ? dpi : 0;
}

std::optional<DeviceCapabilities> probeInputDevice(int fd) {
    unsigned char eventBits[(EV_MAX + 8) / 8] = {};
    unsigned char keyBits[(KEY_MAX + 8) / 8] = {};
    unsigned char relBits[(REL_MAX + 8) / 8] = {};
    unsigned char absBits[(ABS_MAX + 8) / 8] = {};
    if (ioctl(fd, EVIOCGBIT(0, sizeof eventBits), eventBits) < 0) return std::nullopt;
    if (bitSet(eventBits, sizeof eventBits, EV_KEY)) ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keyBits), keyBits);
    if (bitSet(eventBits, sizeof eventBits, EV_REL)) ioctl(fd, EVIOCGBIT(EV_REL, sizeof relBits), relBits);
    if (bitSet(eventBits, sizeof eventBits, EV_ABS)) ioctl(fd, EVIOCGBIT(EV_ABS, sizeof absBits), absBits);
    DeviceCapabilities capabilities;
    capabilities.keyboard = hasLetterKeys(keyBits, sizeof keyBits);
    capabilities.mouse = hasPointerMotion(relBits, sizeof relBits, keyBits, sizeof keyBits);
    capabilities.touchpad = isTouchpad(absBits, sizeof absBits, keyBits, sizeof keyBits);
    capabilities.mediaKeys = !capabilities.keyboard && hasMediaKeysOnly(eventBits, sizeof eventBits, keyBits, sizeof keyBits);
    input_id id{};
    if (ioctl(fd, EVIOCGID, &id) == 0) {
        capabilities.isVirtual = id.bustype == BUS_VIRTUAL;
        capabilities.bus = id.bustype;
        capabilities.vendor = id.vendor;
        capabilities.product = id.product;
    }
    if (capabilities.mouse) capabilities.dpi = hardwareDatabaseDpi(fd);
    input_absinfo x{};
    if (capabilities.touchpad && ioctl(fd, EVIOCGABS(ABS_X), &x) == 0) capabilities.resolution = x.resolution;
    char name[256] = {};
    if (ioctl(fd, EVIOCGNAME(sizeof name - 1), name) >= 0) capabilities.name = name;
    return capabilities;
}

std::optional<HeldKeys> queryHeldKeys(int fd) {
    unsigned char keyBits[(KEY_MAX + 8) / 8] = {};
    if (ioctl(fd, EVIOCGKEY(sizeof keyBits), keyBits) < 0) return std::nullopt;
    HeldKeys held;
    for (std::size_t code = 0; code < held.size(); ++code) held[code] = bitSet(keyBits, sizeof keyBits, static_cast<unsigned>(code));
    return held;
}

bool mayRead(const std::string& path) {
    return ::access(path.c_str(), R_OK) == 0;
}

DeviceFd::~DeviceFd() {
    if (fd_ >= 0) ::close(fd_);
}

DeviceFd& DeviceFd::operator=(DeviceFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int DeviceScan::keyboards() const {
    return static_cast<int>(std::count_if(devices.begin(), devices.end(),
                                          [](const InputDevice& d) { return d.capabilities.keyboard; }));
}

bool worthReading(const DeviceCapabilities& device, const std::vector<std::pair<unsigned short, unsigned short>>& keyboards,
                  bool mouseCaptured) {
    if (device.keyboard) return true;
    if (device.mouse || device.touchpad) return mouseCaptured;
    if (!device.mediaKeys) return false;
    // A Bluetooth headset's or a remote's playback keys are not typing.
    if (device.bus == BUS_HOST || device.bus == BUS_I8042) return true;
    return std::find(keyboards.begin(), keyboards.end(), std::pair{device.vendor, device.product}) != keyboards.end();
}

std::optional<InputDevice> openInputDevice(const std::string& path, const CapabilityProbe& probe, bool* unreadable) {
    DeviceFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (unreadable) *unreadable = fd.get() < 0 && (errno == EACCES || errno == EPERM);
    if (fd.get() < 0) return std::nullopt;
    std::optional<DeviceCapabilities> capabilities = probe(fd.get());
    if (!capabilities ||
        !(capabilities->keyboard || capabilities->mouse || capabilities->touchpad || capabilities->mediaKeys))
        return std::nullopt;
    return InputDevice{path, std::move(fd), std::move(*capabilities)};
}

DeviceScan scanInputDevices(const std::string& folder, const CapabilityProbe& probe, const std::vector<std::string>& skip) {
    std::vector<std::string> nodes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string node = entry.path().string();
        if (entry.path().filename().string().rfind("event", 0) == 0 &&
            std::find(skip.begin(), skip.end(), node) == skip.end())
            nodes.push_back(std::move(node));
    }
    std::sort(nodes.begin(), nodes.end());
    DeviceScan scan;
    for (const std::string& node : nodes) {
        bool unreadable = false;
        if (auto device = openInputDevice(node, probe, &unreadable))
            scan.devices.push_back(std::move(*device));
        else if (unreadable)
            scan.unreadable.push_back(node);
    }
    return scan;
}

bool deviceGone(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL));
}

}  // namespace tocko::host::linux_backend
