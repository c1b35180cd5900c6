#include "host/platform/linux/input_devices.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

namespace tocko::host::linux_backend {

namespace {
bool bitSet(const unsigned char* bits, std::size_t bytes, unsigned bit) {
    return bit / 8 < bytes && (bits[bit / 8] >> (bit % 8)) & 1;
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

std::optional<DeviceCapabilities> probeInputDevice(int fd) {
    unsigned char eventBits[(EV_MAX + 8) / 8] = {};
    unsigned char keyBits[(KEY_MAX + 8) / 8] = {};
    unsigned char relBits[(REL_MAX + 8) / 8] = {};
    if (ioctl(fd, EVIOCGBIT(0, sizeof eventBits), eventBits) < 0) return std::nullopt;
    if (bitSet(eventBits, sizeof eventBits, EV_KEY)) ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keyBits), keyBits);
    if (bitSet(eventBits, sizeof eventBits, EV_REL)) ioctl(fd, EVIOCGBIT(EV_REL, sizeof relBits), relBits);
    DeviceCapabilities capabilities;
    capabilities.keyboard = hasLetterKeys(keyBits, sizeof keyBits);
    capabilities.mouse = hasPointerMotion(relBits, sizeof relBits, keyBits, sizeof keyBits);
    input_id id{};
    capabilities.isVirtual = ioctl(fd, EVIOCGID, &id) == 0 && id.bustype == BUS_VIRTUAL;
    char name[256] = {};
    if (ioctl(fd, EVIOCGNAME(sizeof name - 1), name) >= 0) capabilities.name = name;
    return capabilities;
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

std::optional<InputDevice> openInputDevice(const std::string& path, const CapabilityProbe& probe, bool* unreadable) {
    DeviceFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (unreadable) *unreadable = fd.get() < 0 && (errno == EACCES || errno == EPERM);
    if (fd.get() < 0) return std::nullopt;
    std::optional<DeviceCapabilities> capabilities = probe(fd.get());
    if (!capabilities || (!capabilities->keyboard && !capabilities->mouse)) return std::nullopt;
    return InputDevice{path, std::move(fd), std::move(*capabilities)};
}

DeviceScan scanInputDevices(const std::string& folder, const CapabilityProbe& probe) {
    std::vector<std::string> nodes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind("event", 0) == 0) nodes.push_back(entry.path().string());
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

}  // namespace tocko::host::linux_backend
