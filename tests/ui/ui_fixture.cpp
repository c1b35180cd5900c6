#include "ui/ui_fixture.h"

#include "app/ui/style/theme.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

namespace tocko::testing {

int accentPixelsAtEdge(QWidget& widget) {
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor accent = QColor::fromRgba(ui::theme::kAccent);
    const auto near = [](int a, int b) { return std::abs(a - b) < 24; };
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (x >= 3 && y >= 3 && x < image.width() - 3 && y < image.height() - 3) continue;
            const QColor c = image.pixelColor(x, y);
            if (near(c.red(), accent.red()) && near(c.green(), accent.green()) && near(c.blue(), accent.blue())) ++count;
        }
    }
    return count;
}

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
