// The shell window with a stand-in application on a real X server: input typed through XTest
// reaches the application as channel events, and every window channel call acts on the window,
// the capture switches, the autostart entry and the controller as the protocol says.

#include "host/shell_window.h"
#include "host/resize_border.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "fake_tray_host.h"

namespace tocko::host {
namespace {

using channel::MethodCall;
using channel::MethodReply;
using channel::MethodResult;
using channel::Value;

QTemporaryDir* configHome = nullptr;

using test_support::FakeTrayHost;

class ShellWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (withTray) tray = std::make_unique<FakeTrayHost>();
        // Qt learns of a tray host leaving (the previous test's) from the server's notice.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QSystemTrayIcon::isSystemTrayAvailable() == withTray; }, 30000));
        LaunchOptions options;
        options.acceptInjectedInput = acceptInjected;
        options.startHidden = startHidden;
        window = std::make_unique<ShellWindow>(options);
        const QString library = QDir(QCoreApplication::applicationDirPath()).filePath("host_test_app");
        ASSERT_TRUE(window->create(library)) << window->errorString().toStdString();
        QLibrary entry(library);
        auto messenger = reinterpret_cast<channel::BinaryMessenger* (*)()>(entry.resolve("tocko_test_app_messenger"));
        ASSERT_TRUE(messenger && messenger());
        app = std::make_unique<channel::MethodChannel>(*messenger(), "tockotap/window");
        app->setMethodCallHandler([this](const MethodCall& event, MethodReply reply) {
            log.push_back(event.method);
            events.push_back(event);
            reply.success();
        });
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }

    void TearDown() override {
        app.reset();
        window.reset();
        tray.reset();
        if (display) XCloseDisplay(display);
    }

    MethodResult call(const std::string& method, const Value& argument = {}) {
        std::optional<MethodResult> result;
        app->invokeMethod(method, argument, [&](MethodResult r) {
            log.push_back("reply " + method);
            result = std::move(r);
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 30000)) << method;
        return result.value_or(MethodResult{channel::NotImplemented{}});
    }

    void typeKey(KeySym keysym) {
        const KeyCode code = XKeysymToKeycode(display, keysym);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
    }

    void click() {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }

    // Waits for `count` events in all (none: just a while), then a little longer for any that
    // should not come.
    std::vector<MethodCall> eventsAfterWaiting(std::size_t count) {
        if (count > 0) QTest::qWaitFor([&] { return events.size() >= count; }, 30000);
        QTest::qWait(300);
        return std::exchange(events, {});
    }

    bool acceptInjected = true;  // XTest is the only input there is here
    bool withTray = true;
    bool startHidden = false;
    std::unique_ptr<FakeTrayHost> tray;
    std::unique_ptr<ShellWindow> window;
    std::unique_ptr<channel::MethodChannel> app;
    std::vector<MethodCall> events;
    std::vector<std::string> log;
    Display* display = nullptr;
};

// `key`: the key's place on a US keyboard, as its virtual-key code there.
Value keyEvent(const char* category, bool down, double pan, std::int32_t key) {
    return channel::Map{{"category", category}, {"down", down}, {"pan", pan}, {"key", key}};
}

TEST_F(ShellWindowTest, TypedKeysBecomeKeyboardEventsAndCaptureOffSilencesThem) {
    typeKey(XK_q);
    typeKey(XK_BackSpace);
    const auto typed = eventsAfterWaiting(4);
    ASSERT_EQ(typed.size(), 4u);
    EXPECT_EQ(typed[0].argument, keyEvent("alpha", true, -0.45, 0x51));
    EXPECT_EQ(typed[1].argument, keyEvent("alpha", false, -0.45, 0x51));
    EXPECT_EQ(typed[2].argument, keyEvent("backspace", true, 0.0, 0x08));
    EXPECT_EQ(typed[3].argument, keyEvent("backspace", false, 0.0, 0x08));

    EXPECT_TRUE(call("setGlobalInputEnabled", false).successValue());
    typeKey(XK_h);
    click();
    EXPECT_TRUE(eventsAfterWaiting(0).empty());

    EXPECT_TRUE(call("setGlobalInputEnabled", true).successValue());
    typeKey(XK_h);
    const auto again = eventsAfterWaiting(2);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].argument, keyEvent("alpha", true, 0.45, 0x48));
}

TEST_F(ShellWindowTest, ClicksAreReportedOnlyWithMouseCaptureOn) {
    click();
    EXPECT_TRUE(eventsAfterWaiting(0).empty());
    EXPECT_TRUE(call("setMouseHookEnabled", true).successValue());
    click();
    const auto clicked = eventsAfterWaiting(2);
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[0].method, "mouseEvent");
    EXPECT_EQ(clicked[0].argument, Value(channel::Map{{"down", true}}));
    EXPECT_EQ(clicked[1].argument, Value(channel::Map{{"down", false}}));
}

TEST_F(ShellWindowTest, VibrationReportsNoControllerBeforeItsReply) {
    log.clear();
    EXPECT_TRUE(call("setVibration", 0.5).successValue());
    ASSERT_EQ(log, (std::vector<std::string>{"controllerAvailability", "reply setVibration"}));
    EXPECT_EQ(events.back().argument, Value(false));
    EXPECT_TRUE(call("setVibration", 1).error()) << "an integer is refused";
}

TEST_F(ShellWindowTest, StartupRegistrationIsTheAutostartEntry) {
    const QString entry = configHome->path() + "/autostart/tocko.desktop";
    EXPECT_EQ(*call("getStartOnStartup").successValue(), Value(false));
    EXPECT_TRUE(call("setStartOnStartup", true).successValue());
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_EQ(*call("getStartOnStartup").successValue(), Value(true));
    EXPECT_TRUE(call("setStartOnStartup", false).successValue());
    EXPECT_TRUE(call("setStartOnStartup", false).successValue());
    EXPECT_FALSE(QFile::exists(entry));
}

TEST_F(ShellWindowTest, CloseHidesShowWindowRestoresAndQuitEndsTheLoopWithZero) {
    window->show();
    EXPECT_TRUE(call("close").successValue());
    EXPECT_FALSE(window->isVisible());
    window->close();  // a close request from the system hides too
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(call("showWindow").successValue());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->testAttribute(Qt::WA_WState_Visible));

    QTimer::singleShot(0, [this] { app->invokeMethod("quit"); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window->isVisible());
}

// A tray host's start and end are noticed from the server's events: this only bounds a hang.
constexpr int kTrayNoticedMs = 10000;

class ShellWindowWithoutTrayTest : public ShellWindowTest {
protected:
    ShellWindowWithoutTrayTest() {
        withTray = false;
        startHidden = true;
    }
};

TEST_F(ShellWindowWithoutTrayTest, BackgroundStartAndCloseMinimiseUntilATrayHostAppears) {
    window->showAtStart();
    EXPECT_TRUE(window->isVisible()) << "reachable from the task list";
    EXPECT_TRUE(window->isMinimized());

    // Minimising and restoring a mapped window is the window manager's job (there is none here;
    // the end-to-end run checks it under one): what matters here is that it is never hidden.
    EXPECT_TRUE(call("showWindow").successValue());
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(call("close").successValue());
    EXPECT_TRUE(window->isVisible());

    // A tray host starts: closing hides again.
    tray = std::make_unique<FakeTrayHost>();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            window->show();
            window->close();
            return !window->isVisible();
        },
        kTrayNoticedMs));

    // ...and ends while the window is hidden: the window comes back, minimised.
    tray.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, kTrayNoticedMs));
    EXPECT_TRUE(window->isMinimized());
}

// hide() is not virtual in QWidget: the tray rule holds for a caller that only knows a QWidget.
TEST_F(ShellWindowWithoutTrayTest, HidingThroughAWidgetPointerMinimisesInstead) {
    window->showAtStart();
    QWidget* widget = window.get();
    widget->hide();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMinimized());
    widget->setVisible(false);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ShellWindowTest, HidingThroughAWidgetPointerHidesToTheTray) {
    window->showAtStart();
    QWidget* widget = window.get();
    widget->hide();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
}

class ShellWindowInBackgroundTest : public ShellWindowTest {
protected:
    ShellWindowInBackgroundTest() { startHidden = true; }
};

TEST_F(ShellWindowInBackgroundTest, WithATrayHostABackgroundStartShowsNothing) {
    window->showAtStart();
    QTest::qWait(100);
    EXPECT_FALSE(window->isVisible());
}

TEST(ResizeBorder, EdgesAndCursorsFollowTheEightPixelBorder) {
    const QSize size(800, 600);
    struct Case {
        QPointF point;
        Qt::Edges edges;
        decltype(Qt::ArrowCursor) cursor;  // Xlib defines CursorShape as a macro
    } cases[] = {
        {{400, 300}, {}, Qt::ArrowCursor},
        {{8, 8}, {}, Qt::ArrowCursor},
        {{7.9, 300}, Qt::LeftEdge, Qt::SizeHorCursor},
        {{792, 300}, Qt::RightEdge, Qt::SizeHorCursor},
        {{791.9, 300}, {}, Qt::ArrowCursor},
        {{400, 0}, Qt::TopEdge, Qt::SizeVerCursor},
        {{400, 595}, Qt::BottomEdge, Qt::SizeVerCursor},
        {{2, 3}, Qt::LeftEdge | Qt::TopEdge, Qt::SizeFDiagCursor},
        {{799, 599}, Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor},
        {{799, 0}, Qt::RightEdge | Qt::TopEdge, Qt::SizeBDiagCursor},
        {{0, 599}, Qt::LeftEdge | Qt::BottomEdge, Qt::SizeBDiagCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.point.x()).arg(c.point.y()).toStdString());
        EXPECT_EQ(resizeEdgesAt(c.point, size), c.edges);
        EXPECT_EQ(resizeCursorFor(c.edges), c.cursor);
    }
}

class ShellWindowRealInputOnlyTest : public ShellWindowTest {
protected:
    ShellWindowRealInputOnlyTest() { acceptInjected = false; }
};

TEST_F(ShellWindowRealInputOnlyTest, KeysAndClicksFromTheXTestDeviceAreIgnored) {
    EXPECT_TRUE(call("setMouseHookEnabled", true).successValue());
    typeKey(XK_q);
    click();
    EXPECT_TRUE(eventsAfterWaiting(0).empty());
}

TEST(ShellWindowStart, AMissingApplicationLibraryFailsTheStart) {
    ShellWindow window(LaunchOptions{});
    EXPECT_FALSE(window.create(QDir(QCoreApplication::applicationDirPath()).filePath("no_such_app")));
    EXPECT_FALSE(window.errorString().isEmpty());
}

}  // namespace
}  // namespace tocko::host

int main(int argc, char** argv) {
    QTemporaryDir config;
    tocko::host::configHome = &config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
