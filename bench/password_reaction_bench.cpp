// How soon the password-field rule follows the keyboard focus on Linux: from a Qt field taking
// the focus (Qt's accessibility bridge then sends its AT-SPI focus event) to the AT-SPI watcher's
// report on the GUI thread, which is when the quiet rules decide. The whole path is timed: the
// event through the accessibility bus, the watcher asking the focused object's role, the answer.
// The fields live in this process, so their program answers the role question on the same thread
// as the watcher runs; a separate program answers on its own.
//
// The second benchmark times the watcher's start against a bus launcher that never answers.
//
// Needs an X server and an accessibility bus, e.g. (one line)
//   dbus-run-session -- bash tests/with_xvfb.sh 640x480x24 bash -c
//   '/usr/libexec/at-spi-bus-launcher --launch-immediately & build/bin/password_reaction_bench'
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>


#include "bench/reaction_timing.h"
#include "host/platform/linux/atspi_password_watcher.h"

namespace {

using tocko::bench::timeReactions;
using tocko::bench::waitFor;
using tocko::host::linux_backend::AtspiPasswordWatcher;

constexpr qint64 kGiveUpMs = 5000;
// The first change waits for the bridge and the registry to learn that someone listens.
constexpr qint64 kFirstChangeGiveUpMs = 30000;

QApplication& application() {
    static int argc = 1;
    static char name[] = "password_reaction_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The focus moves between a plain field and a password field of one window.
void BM_PasswordFieldReaction(benchmark::State& state) {
    application();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QLineEdit(&window);
    auto* password = new QLineEdit(&window);
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(plain);
    layout->addWidget(password);
    window.show();
    window.activateWindow();
    if (!waitFor([&] { return window.isActiveWindow(); }, kGiveUpMs)) {
        state.SkipWithError("the window never became active (needs an X server)");
        return;
    }
    bool inPasswordField = false;
    AtspiPasswordWatcher watcher([&](bool inField) { inPasswordField = inField; });
    // Until the first change is seen, focus moves again now and then: the bridge may have sent the
    // first event before it knew of a listener.
    QElapsedTimer warmUp;
    warmUp.start();
    for (int attempt = 0; !inPasswordField; ++attempt) {
        if (warmUp.elapsed() > kFirstChangeGiveUpMs) {
            state.SkipWithError("no AT-SPI focus event reached the watcher (is the accessibility bus up?)");
            return;
        }
        (attempt % 2 ? plain : password)->setFocus();
        waitFor([&] { return inPasswordField; }, 500);
    }

    // Even steps move to the plain field, odd ones to the password field.
    timeReactions(
        state, [&](int step) { (step % 2 ? password : plain)->setFocus(); },
        [&](int step) { return inPasswordField == (step % 2 == 1); });
}
BENCHMARK(BM_PasswordFieldReaction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The bus launcher of a hung accessibility bus: it takes every call and answers none.
class SilentLauncher : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
    QString introspect(const QString&) const override { return {}; }
};

// How long switching the password rule on holds the GUI thread when the accessibility bus never
// answers: the watcher's construction, which asks for the bus's address and the announcement.
// The silent launcher answers to a name of its own beside any real one, so needs only a session bus.
void BM_WatcherStartWithSilentBus(benchmark::State& state) {
    application();
    const QString name = QStringLiteral("app.tockotap.SilentLauncher");
    QDBusConnection launcherBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("silent launcher"));
    SilentLauncher launcher;
    if (!launcherBus.registerVirtualObject(QStringLiteral("/org/a11y/bus"), &launcher) || !launcherBus.registerService(name)) {
        state.SkipWithError("no session bus to put the silent launcher on");
        return;
    }
    for (auto _ : state) {
        auto watcher = std::make_unique<AtspiPasswordWatcher>(nullptr, QDBusConnection::sessionBus(), name);
        state.PauseTiming();
        watcher.reset();
        state.ResumeTiming();
    }
    launcherBus.unregisterService(name);
}
BENCHMARK(BM_WatcherStartWithSilentBus)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
