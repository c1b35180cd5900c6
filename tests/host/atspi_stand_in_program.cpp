// A program on the accessibility bus, as much of one as the password watcher sees: its objects
// answer GetRole ("password" names a password field, anything else a text entry) and it reports
// focus changes when told on standard input ("focus NAME", "blur NAME"), each answered with "sent"
// once the report is on the bus. It prints "ready" when it can be asked.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible");
constexpr quint32 kPasswordTextRole = 40;
constexpr quint32 kEntryRole = 79;

class Objects : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("GetRole")) return false;
        const bool password = message.path().endsWith(QLatin1String("/password"));
        return connection.send(message.createReply(QVariant::fromValue(password ? kPasswordTextRole : kEntryRole)));
    }
    QString introspect(const QString&) const override { return {}; }
};

void reportFocus(QDBusConnection& bus, const std::string& name, bool gained) {
    QDBusMessage changed = QDBusMessage::createSignal(kRoot + QLatin1Char('/') + QString::fromStdString(name),
                                                      QStringLiteral("org.a11y.atspi.Event.Object"),
                                                      QStringLiteral("StateChanged"));
    changed << QStringLiteral("focused") << int(gained) << 0 << QVariant::fromValue(QDBusVariant(0)) << QVariantMap();
    bus.send(changed);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Objects objects;
    if (!bus.isConnected() || !bus.registerVirtualObject(kRoot, &objects, QDBusConnection::SubPath)) return 1;
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string command, name;
        if (!(std::cin >> command >> name)) return app.quit();
        reportFocus(bus, name, command == "focus");
        // A round trip to the bus: the report went out before it.
        bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
        std::printf("sent\n");
        std::fflush(stdout);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
