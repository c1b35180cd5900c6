#include "ui/ui_fixture.h"

#include "app/ui/style/theme.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <optional>

namespace tocko::testing {

namespace {

// Accent pixels in the image; only those within `edge` px of its border when given.
int accentPixels(const QPixmap& pixmap, std::optional<int> edge) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor accent = QColor::fromRgba(ui::theme::kAccent);
    const auto near = [](int a, int b) { return std::abs(a - b) < 24; };
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (edge && x >= *edge && y >= *edge && x < image.width() - *edge && y < image.height() - *edge) continue;
            const QColor c = image.pixelColor(x, y);
            if (near(c.red(), accent.red()) && near(c.green(), accent.green()) && near(c.blue(), accent.blue())) ++count;
        }
    }
    return count;
}

}  // namespace

int accentPixelsAtEdge(QWidget& widget) { return accentPixels(widget.grab(), 3); }

int accentPixelsOver(QWidget& widget) {
    QWidget* window = widget.window();
    return accentPixels(window->grab(QRect(widget.mapTo(window, QPoint()), widget.size())), std::nullopt);
}

void focusByKeyboard(QWidget& widget) {
    widget.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&widget, Qt::Key_Shift);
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
