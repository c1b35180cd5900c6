#include "host/platform/linux/atspi_password_watcher.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <utility>

namespace tocko::host::linux_backend {

namespace {
const QString kLauncherInterface = QStringLiteral("org.a11y.Bus");
const QString kLauncherPath = QStringLiteral("/org/a11y/bus");
const QString kStatusInterface = QStringLiteral("org.a11y.Status");
const QString kIsEnabled = QStringLiteral("IsEnabled");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kFocusedEvent = QStringLiteral("object:state-changed:focused");
constexpr quint32 kPasswordTextRole = 40;  // ATSPI_ROLE_PASSWORD_TEXT
// Taking the announcement back as the program ends or the rule goes off: long enough for any
// live launcher, short enough that a hung one does not hold the quit.
constexpr int kWithdrawTimeoutMs = 300;

QDBusMessage registryCall(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), method);
    call << kFocusedEvent << QStringList() << QString();
    return call;
}

QString connectionName(const void* owner) {
    return QStringLiteral("tocko-accessibility-%1").arg(quintptr(owner), 0, 16);
}
}  // namespace

AtspiPasswordWatcher::AtspiPasswordWatcher(PasswordFieldChanged changed, QDBusConnection session,
                                           QString launcherService, QObject* parent)
    : QObject(parent),
      changed_(std::move(changed)),
      session_(std::move(session)),
      launcher_(std::move(launcherService)),
      busName_(connectionName(this)),
      bus_(busName_) {
    if (!session_.isConnected()) return;
    announce();
    // The accessibility bus is its own bus; the session bus knows its address.
    whenAnswered(session_.asyncCall(launcherCall(kLauncherInterface, QStringLiteral("GetAddress"))),
                 [this](const QDBusMessage& reply) {
                     const QString address = reply.arguments().value(0).toString();
                     if (reply.type() == QDBusMessage::ReplyMessage && !address.isEmpty())
                         connectToAccessibilityBus(address);
                 });
}

AtspiPasswordWatcher::~AtspiPasswordWatcher() {
    closing_ = true;
    if (connected_) bus_.call(registryCall(QStringLiteral("DeregisterEvent")), QDBus::NoBlock);
    QDBusConnection::disconnectFromBus(busName_);
    // Sent while the program may be about to end: waited for, briefly, so it is not lost.
    if (announced_) session_.call(setEnabled(false), QDBus::Block, kWithdrawTimeoutMs);
}

QDBusMessage AtspiPasswordWatcher::launcherCall(const QString& interface, const QString& method) const {
    return QDBusMessage::createMethodCall(launcher_, kLauncherPath, interface, method);
}

QDBusMessage AtspiPasswordWatcher::setEnabled(bool enabled) const {
    QDBusMessage set = launcherCall(kPropertiesInterface, QStringLiteral("Set"));
    set << kStatusInterface << kIsEnabled << QVariant::fromValue(QDBusVariant(enabled));
    return set;
}

template <typename Handler>
void AtspiPasswordWatcher::whenAnswered(const QDBusPendingCall& call, Handler handler) {
    // Parented to the watcher: an answer that comes after it is gone is dropped with it.
    auto* pending = new QDBusPendingCallWatcher(call, this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [handler = std::move(handler)](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                handler(answered->reply());
            });
}

void AtspiPasswordWatcher::announce() {
    QDBusMessage get = launcherCall(kPropertiesInterface, QStringLiteral("Get"));
    get << kStatusInterface << kIsEnabled;
    whenAnswered(session_.asyncCall(get), [this](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage) return;
        // Already on (a screen reader, or the desktop's accessibility setting): not ours to touch.
        if (reply.arguments().value(0).value<QDBusVariant>().variant().toBool()) return;
        announced_ = true;
        whenAnswered(session_.asyncCall(setEnabled(true)), [this](const QDBusMessage& set) {
            if (set.type() != QDBusMessage::ReplyMessage) announced_ = false;
        });
    });
}

void AtspiPasswordWatcher::connectToAccessibilityBus(const QString& address) {
    bus_ = QDBusConnection::connectToBus(address, busName_);
    if (!bus_.isConnected()) return;
    // Only focus changes reach this program: the bus drops every other state change.
    connected_ = bus_.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                              QStringLiteral("StateChanged"), QStringList{QStringLiteral("focused")}, QString(), this,
                              SLOT(stateChanged(QDBusMessage)));
    // Programs report focus changes only while someone listens; the registry tells them.
    if (connected_) bus_.asyncCall(registryCall(QStringLiteral("RegisterEvent")));
}

void AtspiPasswordWatcher::focusedWindowChanged(std::uint32_t process) {
    activeProcess_ = process;
    decide();
}

void AtspiPasswordWatcher::stateChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments[0].toString() != QLatin1String("focused")) return;
    const QString sender = message.service();
    ProgramFocus& focus = focus_[sender];
    if (arguments[1].toInt() != 1) {
        if (focus.path == message.path()) focus_.erase(sender);
        decide();
        return;
    }
    // Until its role is known the field counts as what the program's last one was: a jump from
    // one password field to the next stays quiet.
    focus.path = message.path();
    focus.order = ++nextOrder_;
    if (processes_.contains(sender))
        askRole(sender, focus.path);
    else
        learnProcess(sender);
    decide();
}

void AtspiPasswordWatcher::learnProcess(const QString& sender) {
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("GetConnectionUnixProcessID"));
    ask << sender;
    whenAnswered(bus_.asyncCall(ask), [this, sender](const QDBusMessage& reply) {
        // A program the bus cannot place is no window's: its reports count only where no
        // window's process is known.
        processes_[sender] = reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt() : 0;
        if (const auto focus = focus_.find(sender); focus != focus_.end() && !focus->second.path.isEmpty())
            askRole(sender, focus->second.path);
    });
}

void AtspiPasswordWatcher::askRole(const QString& sender, const QString& path) {
    QDBusMessage ask = QDBusMessage::createMethodCall(sender, path, QStringLiteral("org.a11y.atspi.Accessible"),
                                                      QStringLiteral("GetRole"));
    whenAnswered(bus_.asyncCall(ask), [this, sender, path](const QDBusMessage& reply) {
        ++settledReports_;
        const auto focus = focus_.find(sender);
        // A later focus change of the same program has the last word.
        if (focus == focus_.end() || focus->second.path != path) return;
        focus->second.password = reply.type() == QDBusMessage::ReplyMessage &&
                                 reply.arguments().value(0).toUInt() == kPasswordTextRole;
        decide();
    });
}

void AtspiPasswordWatcher::decide() {
    // The latest report of the active window's process; of any program while no window's
    // process is known (no window manager that says, a native Wayland desktop).
    const ProgramFocus* latest = nullptr;
    for (const auto& [sender, focus] : focus_) {
        if (focus.path.isEmpty() || (latest && latest->order > focus.order)) continue;
        if (activeProcess_ != 0) {
            const auto process = processes_.find(sender);
            if (process == processes_.end() || process->second != activeProcess_) continue;
        }
        latest = &focus;
    }
    report(latest && latest->password);
}

void AtspiPasswordWatcher::report(bool inPasswordField) {
    if (closing_ || inPasswordField == inPasswordField_) return;
    inPasswordField_ = inPasswordField;
    if (changed_) changed_(inPasswordField);
}

}  // namespace tocko::host::linux_backend
