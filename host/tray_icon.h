#pragma once
// The notification-area icon with its menu: "Open Tocko", "Enable sounds" (checked while capture
// is on), "Quit". A left click on the icon opens the window too.

#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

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

signals:
    void openRequested();
    void enableSoundsToggled();
    void quitRequested();

private:
    std::function<bool()> soundsEnabled_;
    std::unique_ptr<QMenu> menu_;
    QAction* enableSounds_ = nullptr;
    QSystemTrayIcon icon_;
};

}  // namespace tocko::host
