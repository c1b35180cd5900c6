#include "host/platform/linux/logind_session_watch.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <cstdio>

namespace tocko::host::linux_backend {

namespace {
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// The caller's own session, or the user's graphical one when the caller runs outside any (a
// program started by the user's service manager). Signals come only from the session's own path.
const QString kCallersSession = QStringLiteral("/org/freedesktop/login1/session/auto");
const QString kCallersUser = QStringLiteral("/org/freedesktop/login1/user/self");
const QString kUser = QStringLiteral("org.freedesktop.login1.User");

// A (so) pair of logind's, a session's Seat or a user's Display: its id, empty for none.
QString idOf(const QVariant& pair) {
    QVariant value = pair;
    if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    if (!value.canConvert<QDBusArgument>()) return {};
    const QDBusArgument argument = value.value<QDBusArgument>();
    QString id;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> id >> path;
    argument.endStructure();
    return id;
}

QDBusMessage getAll(const QString& service, const QString& path) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, kProperties, QStringLiteral("GetAll"));
    call << kSession;
    return call;
}
}  // namespace

LogindSessionWatch::LogindSessionWatch(QDBusConnection bus, QString service, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), service_(std::move(service)) {
    if (!bus_.isConnected()) {
        unavailable(QStringLiteral("no system bus"));
        return;
    }
    whenAnswered(bus_.asyncCall(getAll(service_, kCallersSession)), &LogindSessionWatch::sessionFound);
}

void LogindSessionWatch::whenAnswered(const QDBusPendingCall& call, void (LogindSessionWatch::*next)(const QDBusMessage&)) {
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, next](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        if (reply.type() == QDBusMessage::ErrorMessage)
            unavailable(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
        else
            (this->*next)(reply);
    });
}

void LogindSessionWatch::sessionFound(const QDBusMessage& reply) {
    const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    const QString id = properties.value(QStringLiteral("Id")).toString();
    if (id.isEmpty()) return unavailable(QStringLiteral("no session"));
    if (properties.contains(QStringLiteral("Seat")) && idOf(properties.value(QStringLiteral("Seat"))).isEmpty()) {
        // Started from a session with no seat (SSH, a terminal multiplexer's): always active and
        // never locked. The keys are typed at the seat, in the user's graphical session.
        QDBusMessage call = QDBusMessage::createMethodCall(service_, kCallersUser, kProperties, QStringLiteral("Get"));
        call << kUser << QStringLiteral("Display");
        return whenAnswered(bus_.asyncCall(call), &LogindSessionWatch::displayFound);
    }
    take(properties);
    findPath(id);
}

void LogindSessionWatch::displayFound(const QDBusMessage& reply) {
    const QString id = idOf(reply.arguments().value(0));
    if (id.isEmpty()) return unavailable(QStringLiteral("no graphical session of this user"));
    findPath(id);
}

void LogindSessionWatch::findPath(const QString& sessionId) {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, kManagerPath, kManager, QStringLiteral("GetSession"));
    call << sessionId;
    whenAnswered(bus_.asyncCall(call), &LogindSessionWatch::pathFound);
}

void LogindSessionWatch::pathFound(const QDBusMessage& reply) {
    sessionPath_ = qdbus_cast<QDBusObjectPath>(reply.arguments().value(0)).path();
    if (sessionPath_.isEmpty()) return unavailable(QStringLiteral("no session path"));
    if (!bus_.connect(service_, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"), this,
                      SLOT(propertiesChanged(QString, QVariantMap, QStringList))))
        return unavailable(QStringLiteral("cannot follow the session"));
    // Read again now that changes are followed: one made in between is not missed.
    readProperties();
}

void LogindSessionWatch::readProperties() {
    whenAnswered(bus_.asyncCall(getAll(service_, sessionPath_)), &LogindSessionWatch::propertiesRead);
}

void LogindSessionWatch::propertiesRead(const QDBusMessage& reply) {
    take(qdbus_cast<QVariantMap>(reply.arguments().value(0)));
}

void LogindSessionWatch::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                           const QStringList& invalidated) {
    if (interface != kSession) return;
    take(changed);
    if (invalidated.contains(QStringLiteral("Active")) || invalidated.contains(QStringLiteral("LockedHint")))
        readProperties();
}

void LogindSessionWatch::take(const QVariantMap& properties) {
    const bool before = inForeground();
    if (auto active = properties.find(QStringLiteral("Active")); active != properties.end()) active_ = active->toBool();
    if (auto locked = properties.find(QStringLiteral("LockedHint")); locked != properties.end()) locked_ = locked->toBool();
    if (inForeground() != before) emit foregroundChanged(inForeground());
}

void LogindSessionWatch::unavailable(const QString& why) {
    // Nothing (more) to follow: the last state known holds, in the foreground when none was.
    if (unavailable_) return;
    unavailable_ = true;
    std::fprintf(stderr, "tocko_tap: logind does not answer (%s), so capture cannot pause while the screen is locked or "
                 "another user has the seat\n", qPrintable(why));
}

}  // namespace tocko::host::linux_backend
