#include "host/platform/linux/atspi_password_watcher.h"

#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>

#include <utility>

namespace tocko::host::linux_backend {

namespace {
const QString kConnectionName = QStringLiteral("tocko-accessibility");
const QString kFocusedEvent = QStringLiteral("object:state-changed:focused");
constexpr quint32 kPasswordTextRole = 40;  // ATSPI_ROLE_PASSWORD_TEXT

// The accessibility bus is its own bus; the session bus knows its address.
QDBusConnection accessibilityBus() {
    QDBusInterface launcher(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                            QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus());
    const QDBusReply<QString> address = launcher.call(QStringLiteral("GetAddress"));
    if (!address.isValid() || address.value().isEmpty()) return QDBusConnection(kConnectionName);
    return QDBusConnection::connectToBus(address.value(), kConnectionName);
}

QDBusMessage registryCall(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), method);
    call << kFocusedEvent << QStringList() << QString();
    return call;
}
}  // namespace

AtspiPasswordWatcher::AtspiPasswordWatcher(PasswordFieldChanged changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)), bus_(accessibilityBus()) {
    if (!bus_.isConnected()) return;
    connected_ = bus_.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                              QStringLiteral("StateChanged"), this, SLOT(stateChanged(QDBusMessage)));
    // Programs report focus changes only while someone listens; the registry tells them.
    if (connected_) bus_.asyncCall(registryCall(QStringLiteral("RegisterEvent")));
}

AtspiPasswordWatcher::~AtspiPasswordWatcher() {
    if (connected_) bus_.call(registryCall(QStringLiteral("DeregisterEvent")), QDBus::NoBlock);
    QDBusConnection::disconnectFromBus(kConnectionName);
}

void AtspiPasswordWatcher::focusedWindowChanged() {
    // A program without accessibility says nothing when it takes the focus: until the focused
    // object is named again, the focus is in no password field.
    report(false);
}

void AtspiPasswordWatcher::stateChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments[0].toString() != QLatin1String("focused")) return;
    const bool gained = arguments[1].toInt() == 1;
    if (!gained) {
        if (message.service() == focusedService_ && message.path() == focusedPath_) report(false);
        return;
    }
    focusedService_ = message.service();
    focusedPath_ = message.path();
    QDBusMessage askRole = QDBusMessage::createMethodCall(message.service(), message.path(),
                                                          QStringLiteral("org.a11y.atspi.Accessible"),
                                                          QStringLiteral("GetRole"));
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(askRole), this);
    const QString service = focusedService_, path = focusedPath_;
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, service, path](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<quint32> role = *call;
        // A later focus change has the last word.
        if (service != focusedService_ || path != focusedPath_) return;
        report(role.isValid() && role.value() == kPasswordTextRole);
    });
}

void AtspiPasswordWatcher::report(bool inPasswordField) {
    if (inPasswordField == inPasswordField_) return;
    inPasswordField_ = inPasswordField;
    if (changed_) changed_(inPasswordField);
}

}  // namespace tocko::host::linux_backend
