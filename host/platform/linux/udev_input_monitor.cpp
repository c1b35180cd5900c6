#include "host/platform/linux/udev_input_monitor.h"

#include <QSocketNotifier>

#include <libudev.h>

#include <cstring>

namespace tocko::host::linux_backend {

UdevInputMonitor::UdevInputMonitor(QObject* parent) : QObject(parent), udev_(udev_new()) {
    if (!udev_) return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "input", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &UdevInputMonitor::readEvents);
}

UdevInputMonitor::~UdevInputMonitor() {
    notifier_.reset();
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
}

void UdevInputMonitor::readEvents() {
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        if (action && node) {
            if (std::strcmp(action, "add") == 0 || std::strcmp(action, "change") == 0) emit added(QString::fromLocal8Bit(node));
            if (std::strcmp(action, "remove") == 0) emit removed(QString::fromLocal8Bit(node));
        }
        udev_device_unref(device);
    }
}

}  // namespace tocko::host::linux_backend
