#include "host/tray_icon.h"

#include <QMenu>

#include "host/platform/platform_services.h"

#include <utility>

namespace tocko::host {

TrayIcon::TrayIcon(const QIcon& icon, std::function<bool()> soundsEnabled, QObject* parent)
    : QObject(parent), soundsEnabled_(std::move(soundsEnabled)), menu_(std::make_unique<QMenu>()) {
    connect(menu_->addAction(QStringLiteral("Open Tocko")), &QAction::triggered, this, &TrayIcon::openRequested);
    enableSounds_ = menu_->addAction(QStringLiteral("Enable sounds"));
    enableSounds_->setCheckable(true);
    connect(enableSounds_, &QAction::triggered, this, &TrayIcon::enableSoundsToggled);
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Quit")), &QAction::triggered, this, &TrayIcon::quitRequested);
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] { enableSounds_->setChecked(soundsEnabled_()); });

    icon_.setIcon(icon);
    icon_.setToolTip(QStringLiteral("TockoTap"));
    icon_.setContextMenu(menu_.get());
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) emit openRequested();
    });
    icon_.show();

    available_ = QSystemTrayIcon::isSystemTrayAvailable();
    hostWatch_ = platform::watchTrayHost([this](bool present) { hostChanged(present); });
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
