#pragma once
// Start-up registration on Linux: the XDG autostart entry "tocko.desktop" in the user's
// configuration folder, launching the program with "--background". Registered means the file
// exists, wherever its Exec line points.

#include <QString>

#include "host/platform/startup_registration.h"

namespace tocko::host::linux_backend {

class XdgAutostartEntry : public StartupRegistration {
public:
    // configHome: $XDG_CONFIG_HOME (or ~/.config); executable: the absolute path to launch.
    XdgAutostartEntry(QString configHome, QString executable);

    bool isRegistered() const override;
    bool setRegistered(bool enabled) override;

    QString path() const;

private:
    bool write() const;
    bool remove() const;

    QString configHome_;
    QString executable_;
};

}  // namespace tocko::host::linux_backend
