#pragma once
// A temporary folder of FIFOs standing in for /dev/input, for capture tests on machines with no
// input devices: the test writes `struct input_event` records into a node, the capability probe
// answers by the node's name what kind of device it is, and the key-state query (EVIOCGKEY's
// stand-in) which keys the test says that device holds down.

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/platform/linux/evdev_capture.h"
#include "host/platform/linux/input_devices.h"

namespace tocko::host::linux_backend {

inline input_event record(unsigned short type, unsigned short code, int value) {
    input_event event{};
    event.type = type;
    event.code = code;
    event.value = value;
    return event;
}

inline void writeRecords(int fd, const std::vector<input_event>& events) {
    const auto bytes = static_cast<ssize_t>(events.size() * sizeof(input_event));
    ASSERT_EQ(::write(fd, events.data(), static_cast<size_t>(bytes)), bytes);
}

// What the capture filter let through, one line an event: "down alpha -0.450000", "click up".
class KeyAndClickLog : public CaptureRecordSink {
public:
    void takeKeyEvent(const KeyEventRecord& r) override {
        log.push_back(std::string(r.down ? "down " : "up ") + std::string(r.category) + " " + std::to_string(r.pan));
    }
    void takeMouseEvent(const MouseEventRecord& r) override { log.push_back(r.down ? "click down" : "click up"); }
    std::vector<std::string> log;
};

// Descriptors of this process open on nodes of folder.
inline std::vector<int> descriptorsInto(const std::string& folder) {
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string().rfind(folder, 0) == 0)
            found.push_back(std::stoi(entry.path().filename().string()));
    }
    return found;
}

class FakeInputFolder {
public:
    FakeInputFolder() { ::chmod(folder.path().toLocal8Bit().constData(), 0755); }
    ~FakeInputFolder() {
        for (auto& [name, fd] : writers) ::close(fd);
    }
    std::string path() const { return folder.path().toStdString(); }
    std::string node(const std::string& name) const { return path() + "/" + name; }

    // A device node; the returned descriptor takes the records.
    int addDevice(const std::string& name, DeviceCapabilities capabilities) {
        kinds[name] = std::move(capabilities);
        EXPECT_EQ(::mkfifo(node(name).c_str(), 0666), 0);
        ::chmod(node(name).c_str(), 0666);
        // Held open for writing, so a reader sees "nothing yet" rather than the end of the device.
        const int writer = ::open(node(name).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        writers[name] = writer;
        return writer;
    }
    int writerOf(const std::string& name) const { return writers.at(name); }
    // The device's end, as when it is unplugged: its readers see it hung up.
    void unplug(const std::string& name) {
        ::close(writers[name]);
        writers.erase(name);
    }
    // Unplugged and a new device given the same node number: a new node at the same path.
    int replug(const std::string& name, DeviceCapabilities capabilities) {
        unplug(name);
        ::unlink(node(name).c_str());
        return addDevice(name, std::move(capabilities));
    }
    // What the device's key state says from now on.
    void setHeldKeys(const std::string& name, const std::vector<unsigned>& codes) {
        HeldKeys& held = heldKeys[name];
        held.reset();
        for (unsigned code : codes) held.set(code);
    }
    // What a device's new reader would not see: records written before it was opened.
    void discardUnread(const std::string& name) {
        char sink[4096];
        while (::read(writers.at(name), sink, sizeof sink) > 0) {
        }
    }
    // Bytes written to the node and not read yet.
    int unread(const std::string& name) const {
        int bytes = 0;
        ::ioctl(writers.at(name), FIONREAD, &bytes);
        return bytes;
    }
    // A node only its owner (root here) may read.
    void addUnreadable(const std::string& name) {
        QFile file(QString::fromStdString(node(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ::chmod(node(name).c_str(), 0600);
    }

    CapabilityProbe probe() const {
        return [this](int fd) -> std::optional<DeviceCapabilities> {
            const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd));
            const auto found = kinds.find(target.filename().string());
            if (found == kinds.end()) return std::nullopt;
            return found->second;
        };
    }

    KeyStateQuery keyState() const {
        return [this](int fd) -> std::optional<HeldKeys> {
            const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd));
            const auto found = heldKeys.find(target.filename().string());
            return found == heldKeys.end() ? HeldKeys{} : found->second;
        };
    }

    EvdevCaptureSetup setup(bool acceptInjected = false) const {
        return {.acceptInjected = acceptInjected, .folder = path(), .probe = probe(), .heldKeys = keyState()};
    }

private:
    QTemporaryDir folder;
    std::map<std::string, HeldKeys> heldKeys;
    std::map<std::string, DeviceCapabilities> kinds;
    std::map<std::string, int> writers;
};

}  // namespace tocko::host::linux_backend
