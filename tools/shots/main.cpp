// tocko-shots: renders every section of the home frame to PNG at the sizes we check by eye,
// without a display (offscreen platform) and without touching the user's settings or packs.
// Usage: tocko-shots OUTPUT_FOLDER

#include "app/home/tocko_home_state.h"
#include "app/ui/pager.h"
#include "app/ui/tocko_app.h"
#include "app/ui/text_button.h"
#include "app/ui/tocko_home.h"
#include "app/ui/typing_field.h"
#include "app/ui/typing_section.h"
#include "app/ui/typing_test.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tocko-shots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    if (!tocko::ui::TockoApp::apply()) std::fprintf(stderr, "tocko-shots: a typeface is missing\n");

    QTemporaryDir packs;
    tocko::TockoHomeState home(tocko::TockoHomeSetup{.audioOutput = tocko::TockoSoundEngine::Output::Offline,
                                                     .packsFolder = packs.path()});
    home.initState();
    tocko::ui::TockoHome frame(home);
    frame.show();
    const char* names[] = {"sounds", "studio", "settings", "typing", "support"};
    for (const QSize size : {QSize(1280, 720), QSize(880, 720)}) {
        frame.resize(size);
        for (int section = 0; section < 5; ++section) {
            home.goToPage(section);
            QTest::qWait(400);
            const QString file = QStringLiteral("%1/%2-%3x%4.png").arg(output, QString::fromLatin1(names[section]))
                                     .arg(size.width()).arg(size.height());
            if (!frame.grab().save(file)) {
                std::fprintf(stderr, "tocko-shots: could not write %s\n", qPrintable(file));
                return 1;
            }
            std::printf("%s\n", qPrintable(file));
        }
        // The typing test mid-run (a wrong character among right ones) and finished.
        tocko::ui::TypingSection* typing = frame.typing();
        home.goToPage(3);
        QTest::qWait(400);
        QString typed = typing->test()->passage().left(22);
        typed[10] = QLatin1Char('#');
        typing->field()->focusAtEnd();
        QTest::keyClicks(typing->field()->input(), typed);
        const auto save = [&](const char* state) {
            QTest::qWait(100);
            const QString file = QStringLiteral("%1/typing-%2-%3x%4.png").arg(output, QLatin1String(state))
                                     .arg(size.width()).arg(size.height());
            if (frame.grab().save(file)) std::printf("%s\n", qPrintable(file));
        };
        QTest::qWait(2100);  // two seconds of the countdown
        save("running");
        QTest::keyClicks(typing->field()->input(), typing->test()->passage().mid(typed.size()));
        save("finished");
        QTest::mouseClick(typing->restartButton(), Qt::LeftButton);
    }
    return 0;
}
