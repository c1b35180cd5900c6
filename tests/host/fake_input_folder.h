#pragma once
// A temporary folder of FIFOs standing in for /dev/input, for capture tests on machines with no
// input devices: the test writes `struct input_event` records into a node, and the capability
// probe answers by the node's name what kind of device it is.

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
    // The device's end, as when it is unplugged.
    void unplug(const std::string& name) {
        ::close(writers[name]);
        writers.erase(name);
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

private:
    QTemporaryDir folder;
    std::map<std::string, DeviceCapabilities> kinds;
    std::map<std::string, int> writers;
};

}  // namespace tocko::host::linux_backend
