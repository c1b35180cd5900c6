#include "host/tray_icon.h"

#include <QMenu>

#include "host/platform/platform_services.h"

#include <utility>

namespace tocko::host {

namespace {
constexpr int kAnnouncementMs = 2000;

// The same artwork, greyed the way the style greys a disabled icon: muted at a glance.
QIcon mutedIcon(const QIcon& icon) {
    QIcon muted;
    for (int size : {16, 22, 24, 32, 48, 64}) muted.addPixmap(icon.pixmap(size, QIcon::Disabled));
    return muted;
}
}  // namespace

TrayIcon::TrayIcon(const QIcon& icon, std::function<bool()> soundsEnabled, QObject* parent)
    : QObject(parent), soundsEnabled_(std::move(soundsEnabled)), iconOn_(icon), iconOff_(mutedIcon(icon)),
      menu_(std::make_unique<QMenu>()) {
    connect(menu_->addAction(QStringLiteral("Open Tocko")), &QAction::triggered, this, &TrayIcon::openRequested);
    enableSounds_ = menu_->addAction(QStringLiteral("Enable sounds"));
    enableSounds_->setCheckable(true);
    connect(enableSounds_, &QAction::triggered, this, &TrayIcon::enableSoundsToggled);
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Quit")), &QAction::triggered, this, &TrayIcon::quitRequested);
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] { enableSounds_->setChecked(soundsEnabled_()); });

    icon_.setIcon(icon);
    icon_.setToolTip(QStringLiteral("TockoTap"));
    showSoundsState();
    icon_.setContextMenu(menu_.get());
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) emit openRequested();
    });
    icon_.show();

    available_ = QSystemTrayIcon::isSystemTrayAvailable();
    hostWatch_ = platform::watchTrayHost([this](bool present) { hostChanged(present); });
}

void TrayIcon::showSoundsState() {
    const bool off = !soundsEnabled_();
    if (off == showsSoundsOff_) return;
    showsSoundsOff_ = off;
    icon_.setIcon(off ? iconOff_ : iconOn_);
    icon_.setToolTip(off ? QStringLiteral("TockoTap: Sounds off") : QStringLiteral("TockoTap"));
}

void TrayIcon::announce(const QString& text) {
    if (available_) icon_.showMessage(QStringLiteral("TockoTap"), text, QSystemTrayIcon::NoIcon, kAnnouncementMs);
}

void TrayIcon::hostChanged(bool present) {
    if (present) {
        // Dock in the host that just started (also one that replaced another).
        icon_.hide();
        icon_.show();
    }
    if (present == available_) return;
    available_ = present;
    emit availabilityChanged(present);
}

// The icon goes before its menu, and leaves the notification area at once.
TrayIcon::~TrayIcon() {
    icon_.hide();
    icon_.setContextMenu(nullptr);
}

}  // namespace tocko::host
