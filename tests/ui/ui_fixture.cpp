#include "ui/ui_fixture.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>

namespace tocko::testing {

HomeUiTest::HomeUiTest() {
    qputenv("HOME", folder.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tocko-no-bus");
    home = std::make_unique<TockoHomeState>(TockoHomeSetup{.audioOutput = TockoSoundEngine::Output::Offline,
                                                           .packsFolder = folder.path() + QStringLiteral("/packs")});
    home->initState();
    EXPECT_TRUE(runUntil([this] { return home->settingsLoad().isFinished(); }));
}

HomeUiTest::~HomeUiTest() { QCoro::waitFor(home->dispose()); }

bool HomeUiTest::runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limit.count()) return false;
        QTest::qWait(5);
    }
    return true;
}

}  // namespace tocko::testing
