#include "host/platform/linux/xdg_autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

#include "host/platform/linux/desktop_entry_exec.h"

namespace tocko::host::linux_backend {

XdgAutostartEntry::XdgAutostartEntry(QString configHome, QString executable)
    : configHome_(std::move(configHome)), executable_(std::move(executable)) {}

QString XdgAutostartEntry::path() const {
    return configHome_ + QStringLiteral("/autostart/tocko.desktop");
}

bool XdgAutostartEntry::isRegistered() const {
    return QFileInfo::exists(path());
}

bool XdgAutostartEntry::setRegistered(bool enabled) {
    return enabled ? write() : remove();
}

bool XdgAutostartEntry::write() const {
    if (!QDir().mkpath(QFileInfo(path()).absolutePath())) return false;
    const QString entry =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=TockoTap\n"
                       "Comment=Mechanical keyboard sounds for every key press\n"
                       "Exec=") +
        desktopEntryExecValue(executable_, {QStringLiteral("--background")}) +
        QStringLiteral("\nTerminal=false\n"
                       "X-GNOME-Autostart-enabled=true\n");
    // Written whole or not at all: a half-written entry would start nothing at the next sign-in.
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = entry.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool XdgAutostartEntry::remove() const {
    QFile file(path());
    return file.remove() || !file.exists();
}

}  // namespace tocko::host::linux_backend
