#pragma once
// Whether the keyboard focus is in a password field, from the accessibility bus (AT-SPI): every
// focus change that a program reports to screen readers names the focused object, and an object
// with the password-text role is a password field. Signals only: nothing is asked while the
// focus stays.
//
// Firefox and GTK programs report nothing unless assistive technology is announced
// (org.a11y.Status IsEnabled), so while this watcher lives it announces it, as a screen reader
// does, and takes the announcement back when it goes, if it was the one that made it.
// ScreenReaderEnabled is left alone: desktops start their screen reader when it turns on.
//
// Focus is followed per program: each program's last report is kept, and only the report of the
// process that owns the active window counts. A report from a program in the background (a chat
// moving its own focus) changes nothing, and a report that comes before the window manager names
// the window it belongs to is not lost when it does.
//
// Nothing here waits on a bus: a slow or hung accessibility bus delays the first answer, never
// the GUI thread.

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <cstdint>
#include <map>

#include "host/platform/focus_watcher.h"

class QDBusMessage;
class QDBusPendingCall;

namespace tocko::host::linux_backend {

class AtspiPasswordWatcher : public QObject, public PasswordFieldWatcher {
    Q_OBJECT
public:
    static constexpr const char* kLauncherService = "org.a11y.Bus";

    // session: the bus where the accessibility bus launcher answers, as launcherService.
    explicit AtspiPasswordWatcher(PasswordFieldChanged changed, QDBusConnection session = QDBusConnection::sessionBus(),
                                  QString launcherService = QString::fromLatin1(kLauncherService),
                                  QObject* parent = nullptr);
    ~AtspiPasswordWatcher() override;

    void focusedWindowChanged(std::uint32_t process) override;

    // Focus reports whose role and program are both known (tests wait on it).
    int settledReports() const { return settledReports_; }
    // The announcement of assistive technology is this watcher's own.
    bool announcing() const { return announced_; }

private slots:
    void stateChanged(const QDBusMessage& message);

private:
    // What one program (one connection to the accessibility bus) last said has the focus.
    struct ProgramFocus {
        QString path;  // empty: nothing of it has the focus
        bool password = false;
        std::uint64_t order = 0;  // when it was said, to pick a process's latest connection
    };

    QDBusMessage launcherCall(const QString& interface, const QString& method) const;
    QDBusMessage setEnabled(bool enabled) const;
    void announce();
    void connectToAccessibilityBus(const QString& address);
    void learnProcess(const QString& sender);
    void askRole(const QString& sender, const QString& path);
    // Runs handler with the reply once the call is answered (or fails), on the GUI thread.
    template <typename Handler>
    void whenAnswered(const QDBusPendingCall& call, Handler handler);
    void decide();
    void report(bool inPasswordField);

    PasswordFieldChanged changed_;
    QDBusConnection session_;
    const QString launcher_;
    const QString busName_;
    QDBusConnection bus_;
    bool connected_ = false;
    bool announced_ = false;
    bool closing_ = false;
    std::map<QString, ProgramFocus> focus_;  // by the program's unique name on the bus
    std::map<QString, std::uint32_t> processes_;  // by unique name, once the bus said
    std::uint32_t activeProcess_ = 0;  // the active window's process; 0 when unknown
    std::uint64_t nextOrder_ = 0;
    int settledReports_ = 0;
    bool inPasswordField_ = false;
};

}  // namespace tocko::host::linux_backend
