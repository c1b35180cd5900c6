// Tab through each section: the stops come in reading order, and each draws the focus outline; the
// outline shows while the keyboard is in use, not after a click.

#include "ui/ui_fixture.h"

#include "app/ui/frame/pager.h"
#include "app/ui/frame/side_rail.h"
#include "app/ui/frame/tocko_home.h"
#include "app/ui/sections/settings/settings_section.h"
#include "app/ui/sections/sounds/sounds_section.h"
#include "app/ui/sections/studio/studio_section.h"
#include "app/ui/sections/support/support_form.h"
#include "app/ui/sections/typing/typing_section.h"

#include <QApplication>
#include <QTest>

namespace tocko::testing {
namespace {

class FocusWalkTest : public HomeUiTest {
protected:
    FocusWalkTest() : frame(*home) {
        frame.resize(1280, 720);
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    QWidget* section(int index) const {
        const QList<QWidget*> sections = {frame.sounds(), frame.studio(), frame.settings(), frame.typing(),
                                          frame.support()};
        return sections.at(index);
    }

    // The element keys of the Tab stops inside the section, from its first; each stop is checked
    // for the outline on the way (the typing input, which has no border, for its accent caret).
    QStringList walk(int index) {
        QWidget* page = section(index);
        QWidget* first = page->nextInFocusChain();
        while (first != page && !(page->isAncestorOf(first) && first->isVisible() && first->isEnabled() &&
                                  (first->focusPolicy() & Qt::TabFocus)))
            first = first->nextInFocusChain();
        focusByKeyboard(*first);
        QStringList stops;
        for (int guard = 0; guard < 80; ++guard) {
            QWidget* stop = QApplication::focusWidget();
            if (!stop || !page->isAncestorOf(stop)) break;
            if (!stops.isEmpty() && stop->objectName() == stops.front()) break;
            stops << stop->objectName();
            const auto shown = [stop] {
                return stop->objectName() == "typing-input" ? accentPixelsOver(*stop) : accentPixelsAtEdge(*stop);
            };
            const int focused = shown();
            stop->clearFocus();
            const int unfocused = shown();
            stop->setFocus(Qt::TabFocusReason);
            EXPECT_GT(focused, unfocused + 8) << "no outline on " << stop->objectName().toStdString();
            QTest::keyClick(stop, Qt::Key_Tab);
        }
        return stops;
    }

    ui::TockoHome frame;
};

TEST_F(FocusWalkTest, EachSectionInReadingOrderWithTheOutline) {
    const struct {
        int section;
        QStringList stops;
    } cases[] = {
        // The pack list as one stop (its selected row), then the volume and the tone pad: the
        // volume is the second Tab from the heading.
        {0, QStringList{"sound-pack-12", "volume-control", "tone-control"}},
        // The profiles card's new-profile button, its row and the row's mark (the row is made on
        // arriving, after the rest), then the custom packs card's docs and import (no custom packs).
        {1, QStringList{"profile-create", "profile-ROW", "row-actions", "pack-docs", "pack-import", "pack-record"}},
        // Restart at the right of the figures, then the passage.
        {3, QStringList{"typing-restart-button", "typing-input"}},
        // The form from top to bottom, then its send button.
        {4, QStringList{"support-details", "support-type", "support-email", "support-screenshot-picker",
                        "support-send"}},
        // Card by card, top to bottom; the mouse volume rail is off (mouse sounds are off) and
        // passed over, and the mute shortcut's Turn off follows its field.
        {2, QStringList{"settings-enabled-toggle", "startup-toggle", "settings-spatial-toggle",
                        "settings-variation-toggle", "auto-update-toggle", "check-updates", "output-device", "audio-latency",
                        "quiet-fullscreen-toggle", "quiet-password-toggle", "quiet-program-add", "mute-shortcut-field", "mute-shortcut-off",
                        "vibration-enabled-toggle", "vibration-control", "mouse-enabled-toggle",
                        "pitch-enabled-toggle", "pitch-range-control"}},
    };
    for (const auto& c : cases) {
        QTest::mouseClick(frame.sideRail()->marker(c.section), Qt::LeftButton);
        ASSERT_TRUE(runUntil([&] { return !frame.pager()->moving() && frame.pager()->offset() == c.section; }));
        // The Studio makes the first profile on the first arrival.
        if (c.section == 1) ASSERT_TRUE(runUntil([&] { return !home->settings().profiles.isEmpty(); }));
        // The profile row's key carries the profile's id, made at run time.
        QStringList expected = c.stops;
        if (c.section == 1) expected.replaceInStrings("profile-ROW", "profile-" + home->settings().profiles.first().id);
        EXPECT_EQ(walk(c.section).join(' ').toStdString(), expected.join(' ').toStdString()) << c.section;
    }
}

TEST_F(FocusWalkTest, TheOutlineShowsFromTheKeyboardNotAfterAClick) {
    QTest::mouseClick(frame.sideRail()->marker(2), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return !frame.pager()->moving() && frame.pager()->offset() == 2; }));
    auto* enabled = frame.settings()->findChild<QWidget*>("settings-enabled-toggle");
    auto* startup = frame.settings()->findChild<QWidget*>("startup-toggle");
    ASSERT_TRUE(enabled && startup);
    ASSERT_TRUE(home->settings().enabled) << "the switch is on: its pill is in the accent";
    // Two clicks leave the switch on, and focused.
    QTest::mouseClick(enabled, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return !home->settings().enabled; }));
    QTest::mouseClick(enabled, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return home->settings().enabled; }));
    ASSERT_TRUE(enabled->hasFocus());
    // The outline is 2 px, 2 px outside the pill, all round: some 200 pixels at the edge.
    constexpr int kRing = 100;
    EXPECT_LT(accentPixelsAtEdge(*enabled), 5) << "a click leaves no outline";

    QTest::keyClick(enabled, Qt::Key_Shift);
    EXPECT_GT(accentPixelsAtEdge(*enabled), kRing) << "a key shows it, outside the accent pill";

    QTest::mouseClick(enabled, Qt::RightButton);  // a click that does not switch
    ASSERT_TRUE(enabled->hasFocus());
    EXPECT_LT(accentPixelsAtEdge(*enabled), 5) << "a click hides it again";

    QTest::keyClick(enabled, Qt::Key_Tab);
    ASSERT_TRUE(startup->hasFocus());
    EXPECT_GT(accentPixelsAtEdge(*startup), kRing) << "Tab shows it on the next stop";
}

}  // namespace
}  // namespace tocko::testing
