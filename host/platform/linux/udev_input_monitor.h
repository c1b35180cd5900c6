#pragma once
// Input devices plugged in and out while the program runs, from udev's event stream: the event
// nodes (/dev/input/event*) of the "input" subsystem. Without udev (containers) nothing is
// reported and the devices found at start stay all there is.

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace tocko::host::linux_backend {

class UdevInputMonitor : public QObject {
    Q_OBJECT
public:
    explicit UdevInputMonitor(QObject* parent = nullptr);
    ~UdevInputMonitor() override;

signals:
    // A node appeared, or changed: a rule applied since (udevadm trigger) may let it be read now.
    void added(const QString& devicePath);
    void removed(const QString& devicePath);

private:
    void readEvents();

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tocko::host::linux_backend
