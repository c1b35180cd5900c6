// The Linux capture following the login session and the devices: a stand-in logind on a private
// bus (run under dbus-run-session) whose session object says Active and LockedHint as logind
// does, and a folder of FIFOs standing in for /dev/input.

#include "host/platform/linux/linux_input_capture.h"
#include "host/platform/linux/logind_session_watch.h"
#include "host/fake_input_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QTest>

namespace tocko::host::linux_backend {
namespace {

const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/_31");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// logind's (so) pairs: a session's Seat, a user's Display.
QVariant idAndPath(const QString& id, const QString& path) {
    QDBusArgument pair;
    pair.beginStructure();
    pair << id << QDBusObjectPath(path);
    pair.endStructure();
    return QVariant::fromValue(pair);
}

// logind's manager and one session, as much of them as a session watch asks for: GetSession on
// the manager, GetAll on the session by its own path and by the caller's "auto", and
// PropertiesChanged (with values, as Active and LockedHint are emitted) from the session's path.
// While `seatless`, the caller's "auto" session is an SSH login's instead (no seat, always
// active), and the user's Display names the graphical one.
class StandInLogind : public QDBusVirtualObject {
public:
    StandInLogind() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in logind"))) {
        EXPECT_TRUE(bus_.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), this, QDBusConnection::SubPath));
        EXPECT_TRUE(bus_.registerService(QString::fromLatin1(LogindSessionWatch::kService)));
    }
    ~StandInLogind() override {
        bus_.unregisterService(QString::fromLatin1(LogindSessionWatch::kService));
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/login1"), QDBusConnection::UnregisterTree);
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == QLatin1String("GetSession") && message.arguments().value(0) == QStringLiteral("c31"))
            return connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(kSessionPath))));
        if (message.member() == QLatin1String("GetAll") && message.arguments().value(0) == kSessionInterface) {
            if (message.path() == kSessionPath) ++sessionReads;
            if (seatless && message.path() != kSessionPath) {
                const QVariantMap ssh{{QStringLiteral("Id"), QStringLiteral("c7")},
                                      {QStringLiteral("Seat"), idAndPath(QString(), QStringLiteral("/"))},
                                      {QStringLiteral("Active"), true},
                                      {QStringLiteral("LockedHint"), false}};
                return connection.send(message.createReply(QVariant::fromValue(ssh)));
            }
            const QVariantMap properties{{QStringLiteral("Id"), QStringLiteral("c31")},
                                         {QStringLiteral("Seat"), idAndPath(QStringLiteral("seat0"), QStringLiteral("/org/freedesktop/login1/seat/seat0"))},
                                         {QStringLiteral("Active"), active},
                                         {QStringLiteral("LockedHint"), locked}};
            return connection.send(message.createReply(QVariant::fromValue(properties)));
        }
        if (message.member() == QLatin1String("Get") && message.arguments().value(1) == QStringLiteral("Display"))
            return connection.send(
                message.createReply(QVariant::fromValue(QDBusVariant(idAndPath(QStringLiteral("c31"), kSessionPath)))));
        return false;
    }
    QString introspect(const QString&) const override { return {}; }

    void set(const QString& property, bool value) {
        (property == QLatin1String("Active") ? active : locked) = value;
        QDBusMessage changed = QDBusMessage::createSignal(kSessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("PropertiesChanged"));
        changed << kSessionInterface << QVariantMap{{property, value}} << QStringList{};
        EXPECT_TRUE(bus_.send(changed));
    }

    bool active = true;
    bool locked = false;
    bool seatless = false;
    int sessionReads = 0;  // by the session's own path: the watch follows it from then on

private:
    QDBusConnection bus_;
};

class StandInX11 : public InputCapture {
public:
    void captureSwitchesChanged() override {}
};

const DeviceCapabilities kKeyboard{true, false, false, "keyboard"};
const DeviceCapabilities kMouse{false, true, false, "mouse"};

class SessionCaptureTest : public ::testing::Test {
protected:
    std::unique_ptr<LinuxInputCapture> makeCapture(std::unique_ptr<LogindSessionWatch> session) {
        filter.setMouseHookEnabled(true);
        LinuxCaptureSetup setup{.wayland = true, .devices = folder.setup(), .makeX11 = [](CaptureFilter&, bool) {
                                    return std::unique_ptr<InputCapture>(std::make_unique<StandInX11>());
                                }};
        return std::make_unique<LinuxInputCapture>(filter, std::move(setup), scanInputDevices(folder.path(), folder.probe()),
                                                   std::move(session));
    }
    std::size_t readers() const { return descriptorsInto(folder.path()).size() - writers; }
    // Writes a key's press and waits until the capture has read it.
    void press(const std::string& device, unsigned short key) {
        writeRecords(folder.writerOf(device), {record(EV_KEY, key, 1), record(EV_SYN, SYN_REPORT, 0)});
        EXPECT_TRUE(QTest::qWaitFor([&] { return folder.unread(device) == 0; }, 5000));
    }

    FakeInputFolder folder;
    std::size_t writers = 0;
    KeyAndClickLog sink;
    CaptureFilter filter{sink, [] { return DragDistance{4, 4}; }};
};

TEST_F(SessionCaptureTest, EveryDeviceIsClosedWhileTheSessionIsAwayOrLockedAndOpenedWhenItIsBack) {
    folder.addDevice("event0", kKeyboard);
    folder.addDevice("event1", kMouse);
    writers = 2;
    StandInLogind logind;
    auto capture = makeCapture(std::make_unique<LogindSessionWatch>(QDBusConnection::sessionBus()));
    ASSERT_TRUE(capture->readsDevices());
    ASSERT_TRUE(QTest::qWaitFor([&] { return logind.sessionReads > 0; }, 10000)) << "the watch follows the session";
    EXPECT_EQ(readers(), 2u);

    const struct {
        const char* property;
        bool away;
        unsigned short key;
        const char* heard;
    } cases[] = {{"Active", false, KEY_Q, "down alpha -0.450000"}, {"LockedHint", true, KEY_H, "down alpha 0.450000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        press("event0", c.key);  // held as the session goes
        logind.set(QString::fromLatin1(c.property), c.away);
        ASSERT_TRUE(QTest::qWaitFor([&] { return readers() == 0; }, 10000)) << "nothing reads the next user's keys";

        // Typed meanwhile: nobody reads it, and a reader opened later would not see it.
        writeRecords(folder.writerOf("event0"), {record(EV_KEY, KEY_SPACE, 1), record(EV_SYN, SYN_REPORT, 0)});
        QCoreApplication::processEvents();
        EXPECT_EQ(folder.unread("event0"), static_cast<int>(2 * sizeof(input_event)));
        folder.discardUnread("event0");

        logind.set(QString::fromLatin1(c.property), !c.away);
        ASSERT_TRUE(QTest::qWaitFor([&] { return readers() == 2; }, 10000)) << "opened again";
        press("event0", c.key);  // not taken for a repeat of the press before
        QCoreApplication::processEvents();
        EXPECT_EQ(std::exchange(sink.log, {}), (std::vector<std::string>{c.heard, c.heard}));
    }
}

TEST_F(SessionCaptureTest, AKeyboardThatBecomesReadableMovesCaptureToTheDevicesAndWithdrawsTheNotice) {
    folder.addDevice("event1", kMouse);
    writers = 1;
    auto capture = makeCapture(nullptr);
    ASSERT_FALSE(capture->readsDevices());
    EXPECT_FALSE(capture->userNotice().empty());
    capture->devicesChanged();
    EXPECT_FALSE(capture->readsDevices()) << "still no keyboard";

    // Connected while the session is away: not even looked at until it is back.
    folder.addDevice("event4", kKeyboard);
    writers = 2;
    capture->sessionForegroundChanged(false);
    capture->devicesChanged();
    EXPECT_FALSE(capture->readsDevices());
    EXPECT_EQ(readers(), 0u);

    capture->sessionForegroundChanged(true);
    ASSERT_TRUE(capture->readsDevices());
    EXPECT_TRUE(capture->userNotice().empty());
    EXPECT_EQ(readers(), 2u);
    press("event4", KEY_H);
    EXPECT_EQ(sink.log, (std::vector<std::string>{"down alpha 0.450000"}));
}

// Started from SSH or tmux: that session never leaves the seat nor locks; the graphical one does.
TEST_F(SessionCaptureTest, StartedFromASessionWithNoSeatItFollowsTheUsersGraphicalSession) {
    folder.addDevice("event0", kKeyboard);
    writers = 1;
    StandInLogind logind;
    logind.seatless = true;
    logind.locked = true;
    auto capture = makeCapture(std::make_unique<LogindSessionWatch>(QDBusConnection::sessionBus()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logind.sessionReads > 0; }, 10000)) << "the graphical session is followed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return readers() == 0; }, 10000)) << "its screen is locked";
    logind.set(QStringLiteral("LockedHint"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return readers() == 1; }, 10000));
}

TEST_F(SessionCaptureTest, WithoutLogindTheDevicesStayOpen) {
    folder.addDevice("event0", kKeyboard);
    writers = 1;
    auto watch = std::make_unique<LogindSessionWatch>(QDBusConnection::sessionBus(), QStringLiteral("org.example.NoLogind"));
    LogindSessionWatch* raw = watch.get();
    auto capture = makeCapture(std::move(watch));
    ASSERT_TRUE(QTest::qWaitFor([&] { return raw->unavailable(); }, 10000)) << "the bus's answer: no such name";
    EXPECT_TRUE(raw->inForeground());
    EXPECT_EQ(readers(), 1u);
    press("event0", KEY_Q);
    EXPECT_EQ(sink.log, (std::vector<std::string>{"down alpha -0.450000"}));
}

}  // namespace
}  // namespace tocko::host::linux_backend
