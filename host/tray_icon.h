#pragma once
// The notification-area icon with its menu: "Open Tocko", "Enable sounds" (checked while capture
// is on), "Quit". A left click on the icon opens the window too.
//
// Many Linux desktops show no notification area (GNOME without an extension, tiling window
// managers), and a tray host can come and go while the program runs; the icon follows the
// system's notice of that so the window can stay reachable while there is nowhere to put the icon.

#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

#include "host/platform/tray_host_watch.h"

class QAction;
class QMenu;

namespace tocko::host {

class TrayIcon : public QObject {
    Q_OBJECT
public:
    // soundsEnabled is read each time the menu opens, so its check mark always shows the current
    // state, also after the application changed it over the channel.
    TrayIcon(const QIcon& icon, std::function<bool()> soundsEnabled, QObject* parent = nullptr);
    ~TrayIcon() override;

    // The icon looks muted and its tooltip says "Sounds off" while the sounds are off; called
    // whenever the switch may have changed.
    void showSoundsState();
    // A short message from the icon, where the desktop shows one.
    void announce(const QString& text);
    bool showsSoundsOff() const { return showsSoundsOff_; }

    // Whether the desktop has a notification area to show the icon in.
    bool isAvailable() const { return available_; }

signals:
    void availabilityChanged(bool available);
    void openRequested();
    void enableSoundsToggled();
    void quitRequested();

private:
    void hostChanged(bool present);

    std::function<bool()> soundsEnabled_;
    QIcon iconOn_;
    QIcon iconOff_;
    bool showsSoundsOff_ = false;
    std::unique_ptr<QMenu> menu_;
    QAction* enableSounds_ = nullptr;
    QSystemTrayIcon icon_;
    bool available_ = false;
    std::unique_ptr<TrayHostWatch> hostWatch_;
};

}  // namespace tocko::host
