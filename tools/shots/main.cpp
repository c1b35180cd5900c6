// tocko-shots: renders every section of the home frame to PNG at the sizes we check by eye,
// without a display (offscreen platform) and without touching the user's settings or packs.
// Usage: tocko-shots OUTPUT_FOLDER

#include "app/home/tocko_home_state.h"
#include "app/ui/dialogs/dialog_panel.h"
#include "app/ui/dialogs/studio_dialogs.h"
#include "app/ui/style/pop_motion.h"
#include "app/ui/frame/pager.h"
#include "app/ui/frame/tocko_app.h"
#include "app/ui/frame/tocko_home.h"
#include "app/sound/output_follower.h"
#include "app/ui/sections/settings/output_card.h"
#include "app/ui/sections/settings/settings_section.h"
#include "app/ui/sections/typing/typing_field.h"
#include "app/ui/sections/typing/typing_section.h"
#include "app/ui/sections/typing/typing_test.h"
#include "app/ui/widgets/text_button.h"
#include "app/ui/sections/settings/quiet_card.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <cstring>
#include <functional>
#include <tuple>

namespace {

bool save(QWidget& frame, const QString& output, const QString& name) {
    const QString file = QStringLiteral("%1/%2-%3x%4.png").arg(output, name).arg(frame.width()).arg(frame.height());
    if (!frame.grab().save(file)) {
        std::fprintf(stderr, "tocko-shots: could not write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

// A click on the page's ground: the shots after it show the screens as a pointer user sees them
// (no focus outline), whatever keys an earlier shot typed.
void asPointerUser(QWidget& frame) {
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(frame.width() / 2, 60));
}

// The page with the keyboard in use: the control given the focus as by Tab, then `key` pressed
// (Shift only shows the outline; an arrow moves it on).
void shootKeyboardFocus(tocko::TockoHomeState& home, tocko::ui::TockoHome& frame, int page, const QString& control,
                        Qt::Key key, const QString& output, const QString& name) {
    home.goToPage(page);
    QTest::qWait(400);
    QWidget* target = frame.findChild<QWidget*>(control);
    if (!target) return;
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, key);
    QTest::qWait(50);
    save(frame, output, name);
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    asPointerUser(frame);
}

// Waits until the motion is between 25 % and 75 % of its way; false when a busy machine let it
// pass that stretch between two frames.
bool caughtMidway(const tocko::ui::PopMotion& motion) {
    QElapsedTimer clock;
    clock.start();
    while (motion.progress() <= 0.25 || motion.progress() >= 0.75) {
        if (!motion.moving() || clock.elapsed() > 2000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// The Studio with two custom packs and three profiles, then each of its dialogs open over it: on
// its way in, at rest and on its way out.
int shootStudio(tocko::TockoHomeState& home, tocko::ui::TockoHome& frame, const QString& output) {
    using namespace tocko;
    for (const auto& [id, name, key] : {std::tuple{"desk-thock", "Desk Thock", "DT"}, {"night-linear", "Night Linear", "NL"}}) {
        SoundPack pack;
        pack.id = QString::fromLatin1(id);
        pack.name = QString::fromLatin1(name);
        pack.kind = QStringLiteral("WARM / LINEAR");
        pack.key = QString::fromLatin1(key);
        pack.color = kProfilePalette[5];
        pack.origin = SoundPackOrigin::custom;
        home.appendPack(std::make_shared<const SoundPack>(pack));
    }
    home.goToPage(1);
    home.changeSettingsWithoutSaving([](TockoSettings& s) {
        s.selected = 21;
        for (const char* name : {"Late night", "Office"}) {
            TockoProfile profile = s.profiles.front();
            profile.id += QString::fromLatin1(name);
            profile.name = QString::fromLatin1(name);
            profile.packId = QStringLiteral("desk-thock");
            profile.color = kProfilePalette[std::strlen(name) % 8];
            s.profiles.append(profile);
        }
    });
    ui::WindowStudioDialogs dialogs(&frame);
    const SoundPackPtr pack = home.packs()[21];
    const TockoProfile profile = home.settings().profiles.front();
    const std::pair<const char*, std::function<void()>> states[] = {
        {"studio-filled", [] {}},
        {"studio-edit-dialog", [&] { dialogs.editPackDetails(pack); }},
        {"studio-delete-pack-dialog", [&] { dialogs.confirmDeletePack(pack); }},
        {"studio-name-dialog", [&] { dialogs.askProfileName(QStringLiteral("New profile"), QStringLiteral("New Profile")); }},
        {"studio-color-dialog", [&] { dialogs.askProfileColor(profile.color); }},
        {"studio-duplicate-dialog", [&] { dialogs.confirmDuplicate(profile); }},
        {"studio-delete-profile-dialog", [&] { dialogs.confirmDelete(profile); }},
    };
    for (const QSize size : {QSize(1280, 720), QSize(880, 720)}) {
        frame.resize(size);
        asPointerUser(frame);
        for (const auto& [name, open] : states) {
            const QString key = QString::fromLatin1(name);
            open();
            ui::DialogPanel* dialog = nullptr;
            for (ui::DialogPanel* candidate : frame.findChildren<ui::DialogPanel*>())
                if (candidate->isOpen()) dialog = candidate;
            if (dialog && caughtMidway(dialog->motion())) save(frame, output, key + QStringLiteral("-opening"));
            QTest::qWait(400);
            if (!save(frame, output, key)) return 1;
            if (dialog) {
                dialog->dismiss();
                if (caughtMidway(dialog->motion())) save(frame, output, key + QStringLiteral("-closing"));
            }
            QTest::qWait(400);
        }
    }
    return 0;
}

}  // namespace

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
        asPointerUser(frame);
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
        // The Quiet card with two listed programs, scrolled into view.
        home.addQuietProgram(QStringLiteral("zoom"));
        home.addQuietProgram(QStringLiteral("obs"));
        home.goToPage(2);
        QTest::qWait(400);
        if (auto* quiet = frame.findChild<tocko::ui::QuietCard*>(QStringLiteral("quiet-card"))) {
            for (QWidget* up = quiet->parentWidget(); up; up = up->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(up)) scroll->ensureWidgetVisible(quiet, 0, 24);
            QTest::qWait(200);
            const QString file = QStringLiteral("%1/settings-quiet-%2x%3.png").arg(output).arg(size.width()).arg(size.height());
            if (frame.grab().save(file)) std::printf("%s\n", qPrintable(file));
        }
        home.removeQuietProgram(QStringLiteral("zoom"));
        home.removeQuietProgram(QStringLiteral("obs"));
        // The Output card as a PulseAudio server reports a Bluetooth sink (an offline engine has no
        // output to measure, so the figures are given here), scrolled into view.
        home.goToPage(2);
        QTest::qWait(400);
        if (auto* card = frame.settings()->output()) {
            tocko::OutputLatency latency;
            latency.bufferMs = 2.9;
            latency.programMs = 1.4;
            latency.onServer = true;
            latency.serverBufferMs = 5.6;
            latency.sinkMs = 1.9;
            latency.bluetooth = true;
            card->show(QStringLiteral("Headset"), {QStringLiteral("Speakers"), QStringLiteral("Headset")},
                       tocko::audio::LatencyChoice::Balanced, latency);
            for (QWidget* up = card->parentWidget(); up; up = up->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(up)) scroll->ensureWidgetVisible(card, 0, 24);
            QTest::qWait(200);
            save(frame, output, QStringLiteral("settings-output"));
            frame.settings()->refresh();
        }
        // The keyboard's focus outline on a switch that is on, after Tab, and on the pack list's
        // last row, reached with End from the selected one.
        shootKeyboardFocus(home, frame, 2, QStringLiteral("settings-enabled-toggle"), Qt::Key_Shift, output,
                           QStringLiteral("settings-keyboard-focus"));
        shootKeyboardFocus(home, frame, 0, QStringLiteral("sound-pack-12"), Qt::Key_End, output,
                           QStringLiteral("sounds-keyboard-focus"));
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
    return shootStudio(home, frame, output);
}
