// The password watcher against a stand-in accessibility bus (run under dbus-run-session): a
// stand-in bus launcher on the session bus that names the session bus itself as the
// accessibility bus and keeps org.a11y.Status, a stand-in registry, and stand-in programs, each
// its own process, so the bus tells their process ids apart as it does for real programs.

#include "host/platform/linux/atspi_password_watcher.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

namespace tocko::host::linux_backend {
namespace {

// org.a11y.Bus (GetAddress, the org.a11y.Status IsEnabled property) and the registry's
// RegisterEvent, which the watcher calls once it listens on the accessibility bus.
class StandInLauncher : public QDBusVirtualObject {
public:
    explicit StandInLauncher(bool enabled) : enabled(enabled) {
        EXPECT_TRUE(bus_.registerVirtualObject(QStringLiteral("/org/a11y"), this, QDBusConnection::SubPath));
        EXPECT_TRUE(bus_.registerService(QStringLiteral("org.a11y.Bus")));
        EXPECT_TRUE(bus_.registerService(QStringLiteral("org.a11y.atspi.Registry")));
    }
    ~StandInLauncher() override {
        bus_.unregisterService(QStringLiteral("org.a11y.atspi.Registry"));
        bus_.unregisterService(QStringLiteral("org.a11y.Bus"));
        bus_.unregisterObject(QStringLiteral("/org/a11y"), QDBusConnection::UnregisterTree);
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        if (member == QLatin1String("GetAddress"))
            return connection.send(message.createReply(QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS"))));
        if (member == QLatin1String("RegisterEvent")) {
            ++listeners;
            return connection.send(message.createReply());
        }
        if (message.arguments().value(1) != QStringLiteral("IsEnabled")) return false;
        if (member == QLatin1String("Get"))
            return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(enabled))));
        if (member == QLatin1String("Set")) {
            enabled = message.arguments().value(2).value<QDBusVariant>().variant().toBool();
            ++sets;
            return connection.send(message.createReply());
        }
        return false;
    }
    QString introspect(const QString&) const override { return {}; }

    bool enabled;
    int sets = 0;
    int listeners = 0;

private:
    QDBusConnection bus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in launcher"));
};

class StandInProgram {
public:
    StandInProgram() {
        process_.start(QStringLiteral(TOCKO_ATSPI_STAND_IN_PROGRAM), QStringList{});
        EXPECT_TRUE(process_.waitForStarted());
        EXPECT_EQ(line(), "ready");
    }
    ~StandInProgram() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
    }
    std::uint32_t process() const { return static_cast<std::uint32_t>(process_.processId()); }
    void focus(const char* object) { tell("focus", object); }
    void blur(const char* object) { tell("blur", object); }

private:
    void tell(const char* command, const char* object) {
        process_.write(QByteArray(command) + ' ' + object + '\n');
        EXPECT_EQ(line(), "sent");
    }
    std::string line() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(10000)) return "(nothing)";
        return process_.readLine().trimmed().toStdString();
    }
    QProcess process_;
};

class AtspiPasswordWatcherTest : public ::testing::Test {
protected:
    void start() {
        watcher = std::make_unique<AtspiPasswordWatcher>([this](bool inField) { changes.push_back(inField); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return launcher.listeners == 1; }, 10000)) << "it listens";
    }
    // Waits until the watcher has the answers about the reports made so far.
    void settle(int reports) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->settledReports() == reports; }, 10000));
    }
    bool quiet() const { return !changes.empty() && changes.back(); }

    StandInLauncher launcher{false};
    StandInProgram browser, chat;
    std::unique_ptr<AtspiPasswordWatcher> watcher;
    std::vector<bool> changes;
};

TEST_F(AtspiPasswordWatcherTest, OnlyTheProgramThatOwnsTheActiveWindowSaysWhereTheFocusIs) {
    start();
    watcher->focusedWindowChanged(browser.process());
    chat.focus("password");  // a program in the background moves its own focus
    browser.focus("text");
    settle(2);
    EXPECT_TRUE(changes.empty()) << "the chat's password field is not where the keys go";

    browser.focus("password");
    settle(3);
    EXPECT_EQ(changes, std::vector<bool>{true});
    chat.focus("text");
    settle(4);
    EXPECT_EQ(changes, std::vector<bool>{true}) << "the chat's report changes nothing";

    watcher->focusedWindowChanged(chat.process());
    EXPECT_FALSE(quiet()) << "the chat's window: its own last report counts";
    watcher->focusedWindowChanged(browser.process());
    EXPECT_TRUE(quiet()) << "back in the browser, whose focus stayed in its password field";

    browser.blur("password");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !quiet(); }, 10000)) << "the field let the focus go";
}

// The window manager names the active window after the program has said where its focus is.
TEST_F(AtspiPasswordWatcherTest, AFocusReportThatComesBeforeItsWindowChangeIsKept) {
    start();
    watcher->focusedWindowChanged(chat.process());
    browser.focus("password");
    settle(1);
    EXPECT_TRUE(changes.empty());
    watcher->focusedWindowChanged(browser.process());
    EXPECT_EQ(changes, std::vector<bool>{true}) << "quiet at once, not reset by the window change";
    watcher->focusedWindowChanged(browser.process());  // fullscreen coming or going
    EXPECT_EQ(changes, std::vector<bool>{true});

    // A window whose process nobody names: the latest report of any program counts.
    watcher->focusedWindowChanged(0);
    chat.focus("text");
    settle(2);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(AtspiPasswordWatcherAnnouncement, AssistiveTechnologyIsAnnouncedWhileWatchingAndOnlyOurOwnAnnouncementIsTakenBack) {
    const struct {
        const char* name;
        bool enabledBefore;
        int setsWhileWatching;
        bool enabledAfter;
    } cases[] = {
        {"nobody had announced it", false, 1, false},
        {"a screen reader had", true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInLauncher launcher(c.enabledBefore);
        auto watcher = std::make_unique<AtspiPasswordWatcher>(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return launcher.listeners == 1; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return launcher.sets == c.setsWhileWatching; }, 10000));
        EXPECT_TRUE(launcher.enabled) << "browsers and toolkits report their fields";
        EXPECT_EQ(watcher->announcing(), !c.enabledBefore);
        watcher.reset();  // the rule switched off
        // The launcher answers on this thread: the withdrawal is taken once the watcher has gone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return launcher.enabled == c.enabledAfter; }, 10000));
        EXPECT_EQ(launcher.sets, c.setsWhileWatching * 2);
    }
}

}  // namespace
}  // namespace tocko::host::linux_backend
