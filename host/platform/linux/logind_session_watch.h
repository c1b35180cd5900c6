#pragma once
// Whether this program's login session has the seat and is unlocked, from logind
// (org.freedesktop.login1): the session's Active and LockedHint properties, followed through
// PropertiesChanged. An input device opened while the session had the seat keeps reading after
// another user takes it (fast user switching, a VT switch, the greeter): logind takes the node's
// access away but cannot revoke a descriptor it did not hand out. So capture stops reading while
// the session is away from the seat or locked.
//
// Started from a session with no seat (SSH, tmux's), it follows the user's graphical session
// (the user's Display), where the keys are typed. Asks without blocking. Without logind (no system bus, no session) the session counts as in the
// foreground throughout and the reason is said once on standard error.

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusMessage;
class QDBusPendingCall;

namespace tocko::host::linux_backend {

class LogindSessionWatch : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.login1";

    // bus: the system bus (a private one in tests), where service answers as logind.
    explicit LogindSessionWatch(QDBusConnection bus, QString service = QString::fromLatin1(kService),
                                QObject* parent = nullptr);

    // Active and unlocked, as far as known.
    bool inForeground() const { return active_ && !locked_; }
    // logind did not answer: nothing is followed, the session counts as in the foreground.
    bool unavailable() const { return unavailable_; }

signals:
    void foregroundChanged(bool inForeground);

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void whenAnswered(const QDBusPendingCall& call, void (LogindSessionWatch::*next)(const QDBusMessage&));
    void sessionFound(const QDBusMessage& reply);
    void displayFound(const QDBusMessage& reply);
    void findPath(const QString& sessionId);
    void pathFound(const QDBusMessage& reply);
    void propertiesRead(const QDBusMessage& reply);
    void readProperties();
    void take(const QVariantMap& properties);
    void unavailable(const QString& why);

    QDBusConnection bus_;
    const QString service_;
    QString sessionPath_;
    bool active_ = true;
    bool locked_ = false;
    bool unavailable_ = false;
};

}  // namespace tocko::host::linux_backend
