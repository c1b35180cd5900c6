#pragma once
// Whether the keyboard focus is in a password field, from the accessibility bus (AT-SPI): every
// focus change that a program reports to screen readers names the focused object, and an object
// with the password-text role is a password field. Programs that report nothing (no
// accessibility) are not seen. Signals only: nothing is asked while the focus stays.

#include <QDBusConnection>
#include <QObject>

#include <functional>

#include "host/platform/focus_watcher.h"

class QDBusMessage;

namespace tocko::host::linux_backend {

class AtspiPasswordWatcher : public QObject, public PasswordFieldWatcher {
    Q_OBJECT
public:
    explicit AtspiPasswordWatcher(PasswordFieldChanged changed, QObject* parent = nullptr);
    ~AtspiPasswordWatcher() override;

    void focusedWindowChanged() override;

private slots:
    void stateChanged(const QDBusMessage& message);

private:
    void report(bool inPasswordField);

    PasswordFieldChanged changed_;
    QDBusConnection bus_;
    bool connected_ = false;
    bool inPasswordField_ = false;
    QString focusedService_;
    QString focusedPath_;
};

}  // namespace tocko::host::linux_backend
