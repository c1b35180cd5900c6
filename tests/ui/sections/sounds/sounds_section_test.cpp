// The Sounds section on a live home state: rows select their pack, the rail and the pad change the
// settings at once and play a keystroke when let go, changes update the widgets in place, and each
// control answers a screen reader's questions.

#include "ui/ui_fixture.h"

#include "app/ui/sections/sounds/pack_list.h"
#include "app/ui/sections/sounds/sound_preview.h"
#include "app/ui/sections/sounds/sounds_section.h"
#include "app/ui/widgets/mini_toggle.h"
#include "app/ui/widgets/pack_row.h"
#include "app/ui/widgets/tone_pad.h"
#include "app/ui/widgets/rail.h"

#include <QAccessible>
#include <QApplication>
#include <QAccessibleValueInterface>
#include <QSignalSpy>
#include <QTest>

namespace tocko::testing {
namespace {

using namespace std::chrono_literals;

class SoundsSectionTest : public HomeUiTest {
protected:
    SoundsSectionTest() : section(*home) {
        section.resize(720, 560);
        section.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&section));
        // The engine starts with the first preload, once the custom packs are listed.
        EXPECT_TRUE(runUntil([&] { return home->soundEngine()->audio().isRunning(); }));
        home->soundEngine()->audio().enableMixStamps(true);
        // What the frame does for every section.
        QObject::connect(home.get(), &TockoHomeState::changed, &section, &ui::SoundsSection::refresh);
    }

    ui::PackRow* row(int position) { return section.packList()->rows().at(position); }
    ui::TockoRail* rail() { return section.preview()->volumeRail(); }
    ui::TonePad* pad() { return section.preview()->tonePad(); }
    // Voices the engine has mixed since the last call (a preview keystroke is two).
    int voicesMixed() {
        std::vector<float> mix(2 * 512);
        home->soundEngine()->audio().render(mix.data(), 512);
        return static_cast<int>(home->soundEngine()->audio().takeMixStamps().size());
    }

    ui::SoundsSection section;
};

TEST_F(SoundsSectionTest, ARowClickSelectsItsPackAndPlaysThePreview) {
    ASSERT_EQ(section.packList()->rows().size(), home->packs().size());
    EXPECT_TRUE(row(12)->selected());
    voicesMixed();
    QTest::mouseClick(row(3), Qt::LeftButton);
    EXPECT_TRUE(row(3)->selected()) << "shown as chosen while it loads";
    EXPECT_FALSE(row(12)->selected());
    ASSERT_TRUE(runUntil([&] { return !home->loadingPackIndex().has_value(); }));
    EXPECT_EQ(home->selectedIndex(), 3) << "the selection once its sounds have loaded";
    EXPECT_TRUE(row(3)->selected());
    EXPECT_FALSE(row(3)->loading());
    int voices = 0;
    EXPECT_TRUE(runUntil([&] { return (voices += voicesMixed()) >= 2; })) << "the preview's press and release";
}

TEST_F(SoundsSectionTest, RowsAreUpdatedInPlaceNotRebuilt) {
    const QVector<ui::PackRow*> before = section.packList()->rows();
    home->setVolume(0.3);
    home->updateTone(0.1, 0.9);
    QTest::mouseClick(row(5), Qt::LeftButton);
    EXPECT_EQ(section.packList()->rows(), before);
    EXPECT_EQ(row(5)->objectName(), QStringLiteral("sound-pack-5"));
}

// The list is one Tab stop: Tab comes to the selected row and leaves the list for the volume;
// the arrows, Home and End move the focus among the rows, the focused row always in view, and
// Return chooses the focused one.
TEST_F(SoundsSectionTest, TheListIsOneTabStopWalkedByTheArrows) {
    section.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&section));
    ui::PackList* list = section.packList();
    const int last = static_cast<int>(list->rows().size()) - 1;
    const auto focusedRow = [&]() -> int {
        auto* focused = qobject_cast<ui::PackRow*>(QApplication::focusWidget());
        return focused ? focused->position() : -1;
    };
    const auto inView = [&](int position) {
        const QRect shown(row(position)->mapTo(list->viewport(), QPoint(0, 0)), row(position)->size());
        return list->viewport()->rect().contains(shown);
    };

    rail()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rail(), Qt::Key_Backtab);
    ASSERT_EQ(focusedRow(), 12) << "Tab comes to the selected row";

    const struct {
        Qt::Key key;
        int focused;
    } steps[] = {{Qt::Key_Down, 13}, {Qt::Key_Up, 12}, {Qt::Key_End, last}, {Qt::Key_Down, last},
                 {Qt::Key_Home, 0},  {Qt::Key_Up, 0},   {Qt::Key_Down, 1}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(focusedRow(), step.focused) << step.key;
        EXPECT_TRUE(inView(step.focused)) << "row " << step.focused << " scrolled into view";
    }
    EXPECT_EQ(home->selectedIndex(), 12) << "moving the focus chooses nothing";

    QTest::keyClick(row(1), Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return home->selectedIndex() == 1 && !home->loadingPackIndex(); }));
    QTest::keyClick(row(1), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), rail()) << "one Tab leaves the list";
    QTest::keyClick(rail(), Qt::Key_Backtab);
    EXPECT_EQ(focusedRow(), 1) << "and Shift+Tab comes back to the row it left";

    // A selection made elsewhere (a profile) becomes the row Tab comes to.
    rail()->setFocus(Qt::TabFocusReason);
    home->selectSoundPack(18);
    ASSERT_TRUE(runUntil([&] { return home->selectedIndex() == 18 && !home->loadingPackIndex(); }));
    QTest::keyClick(rail(), Qt::Key_Backtab);
    EXPECT_EQ(focusedRow(), 18);
    EXPECT_TRUE(inView(18));
}

TEST_F(SoundsSectionTest, VolumeRailSetsTheVolumeAndPlaysOnRelease) {
    QSignalSpy ended(rail(), &ui::TockoRail::changeEnded);
    const int h = rail()->height();
    QTest::mousePress(rail(), Qt::LeftButton, {}, QPoint(rail()->width() / 2, h / 4));
    EXPECT_NEAR(home->settings().tuning.volume, 1.0 - double(h / 4) / h, 1e-9);
    EXPECT_NEAR(rail()->value(), home->settings().tuning.volume, 1e-12) << "the rail shows the state it caused";
    QTest::mouseMove(rail(), QPoint(rail()->width() / 2, h + 50));
    EXPECT_EQ(home->settings().tuning.volume, 0.0) << "dragged below the rail";
    EXPECT_EQ(ended.count(), 0);
    QTest::mouseRelease(rail(), Qt::LeftButton, {}, QPoint(rail()->width() / 2, h + 50));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(rail()->findChild<QWidget*>(QStringLiteral("volume-indicator"))->height(), 0);
}

TEST_F(SoundsSectionTest, TonePadSendsGridPointsAndEndsOnRelease) {
    QSignalSpy ended(pad(), &ui::TonePad::changeEnded);
    const double w = pad()->width();
    const double h = pad()->height();
    QTest::mousePress(pad(), Qt::LeftButton, {}, QPoint(27, 43));  // halfway between lines both ways
    EXPECT_DOUBLE_EQ(home->settings().tuning.toneX, 36 / w);
    EXPECT_DOUBLE_EQ(home->settings().tuning.toneY, 52 / h);
    QTest::mouseMove(pad(), QPoint(2, 5));  // the captions' corner: the first column and row
    EXPECT_DOUBLE_EQ(home->settings().tuning.toneX, 18 / w);
    EXPECT_DOUBLE_EQ(home->settings().tuning.toneY, 34 / h);
    QTest::mouseRelease(pad(), Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(pad()->thumbPoint(), QPointF(18, 34));
}

TEST_F(SoundsSectionTest, ScreenReadersReadAndStepTheRail) {
    home->setVolume(0.55);
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(rail());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("Volume"));
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("55 percent"));
    EXPECT_EQ(slider->valueInterface()->currentValue().toDouble(), 55.0);
    QAccessibleActionInterface* actions = slider->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->localizedActionDescription(QAccessibleActionInterface::increaseAction()),
              QStringLiteral("Increase to 60 percent"));
    QSignalSpy ended(rail(), &ui::TockoRail::changeEnded);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_NEAR(home->settings().tuning.volume, 0.60, 1e-12);
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_NEAR(home->settings().tuning.volume, 0.50, 1e-12);
    EXPECT_EQ(ended.count(), 0) << "steps do not play a keystroke";
}

TEST_F(SoundsSectionTest, ScreenReadersReadThePadAndTheRows) {
    home->updateTone(0.72, 0.22);
    QAccessibleInterface* tone = QAccessible::queryAccessibleInterface(pad());
    EXPECT_EQ(tone->text(QAccessible::Name), QStringLiteral("Tone control"));
    EXPECT_EQ(tone->text(QAccessible::Value), QStringLiteral("72 percent crisp, 78 percent brilliant"));
    // No value actions: the only one is taking the keyboard focus, where the arrow keys move it.
    const QStringList actions = tone->actionInterface() ? tone->actionInterface()->actionNames() : QStringList();
    EXPECT_TRUE(actions.isEmpty() || actions == QStringList{QAccessibleActionInterface::setFocusAction()})
        << actions.join(',').toStdString();

    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(row(12));
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    EXPECT_TRUE(item->text(QAccessible::Name).startsWith(home->packs()[12]->name));
    EXPECT_TRUE(item->state().selectable);
    EXPECT_TRUE(item->state().selected);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAccessibleInterface* other = QAccessible::queryAccessibleInterface(row(0));
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(item->state().selected);
    EXPECT_TRUE(runUntil([&] { return home->selectedIndex() == 0; }));
    EXPECT_FALSE(item->state().selected);
}

TEST(MiniToggleTest, ATapAsksForTheOtherValueAndShowsItOnlyWhenSet) {
    ui::TockoMiniToggle toggle(QStringLiteral("settings-spatial-toggle"), QStringLiteral("Spatial sound"));
    toggle.show();
    QSignalSpy asked(&toggle, &ui::TockoMiniToggle::changed);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.takeFirst().at(0).toBool(), true);
    EXPECT_FALSE(toggle.value()) << "the owner decides";
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(&toggle);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Enable Spatial sound"));
    EXPECT_TRUE(button->state().checkable);
    EXPECT_FALSE(button->state().checked);
    toggle.setValue(true);
    EXPECT_TRUE(button->state().checked);
    button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.takeFirst().at(0).toBool(), false);
}

}  // namespace
}  // namespace tocko::testing
