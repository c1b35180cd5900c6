// The home frame: the side rail moves the pager, the wheel turns whole pages, arriving at the
// studio creates the first profile once, the compact switch at 900, and the notice bar's life.

#include "ui/ui_fixture.h"

#include "app/ui/frame/notice_bar.h"
#include "app/ui/frame/pager.h"
#include "app/ui/frame/side_rail.h"
#include "app/ui/frame/stage.h"
#include "app/ui/frame/tocko_home.h"
#include "app/ui/sections/settings/settings_cards.h"
#include "app/ui/sections/settings/settings_section.h"
#include "app/ui/widgets/mini_toggle.h"
#include "app/ui/widgets/setting_row.h"
#include "app/ui/widgets/rail.h"
#include "app/ui/sections/sounds/pack_list.h"
#include "app/ui/sections/sounds/sound_preview.h"
#include "app/ui/sections/sounds/sounds_section.h"

#include <QTest>
#include <QWheelEvent>

namespace tocko::testing {
namespace {

using namespace std::chrono_literals;

class FrameTest : public HomeUiTest {
protected:
    FrameTest() : frame(*home) {
        frame.resize(1280, 720);
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    bool settledOn(int page) {
        return runUntil([&] { return !frame.pager()->moving() && frame.pager()->offset() == page &&
                                     home->currentSection() == page; });
    }

    void wheel(QWidget* target, int delta) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    ui::TockoHome frame;
};

TEST_F(FrameTest, MarkersMoveThePagerAndMarkTheCurrentSection) {
    for (int section : {3, 0, 4, 2}) {
        QTest::mouseClick(frame.sideRail()->marker(section), Qt::LeftButton);
        ASSERT_TRUE(settledOn(section)) << section;
        ASSERT_TRUE(runUntil([&] { return frame.sideRail()->marker(section)->emphasis() == 1.0; }));
        for (int other = 0; other < 5; ++other) {
            if (other != section) EXPECT_LT(frame.sideRail()->marker(other)->emphasis(), 1.0) << other;
        }
    }
}

TEST_F(FrameTest, MarkersMoveWithThePageNotAfterIt) {
    for (int section : {3, 1}) {
        QTest::mouseClick(frame.sideRail()->marker(section), Qt::LeftButton);
        ASSERT_TRUE(frame.pager()->moving()) << section;
        EXPECT_TRUE(frame.sideRail()->marker(section)->changing()) << "the new marker grows as the glide starts";
        const int old = section == 3 ? 0 : 3;
        EXPECT_TRUE(frame.sideRail()->marker(old)->changing()) << "the old marker shrinks as the glide starts";
        ASSERT_TRUE(settledOn(section));
        // Other changes of the home during and after the glide keep the marker on the new page.
        ASSERT_TRUE(runUntil([&] { return frame.sideRail()->marker(section)->emphasis() == 1.0; }));
    }
}

TEST_F(FrameTest, TheCurrentMarkerChangesNothing) {
    int changes = 0;
    QObject::connect(&home->pageController(), &PageController::pageChanged, [&] { ++changes; });
    QTest::mouseClick(frame.sideRail()->marker(0), Qt::LeftButton);
    QTest::qWait(400);
    EXPECT_EQ(frame.pager()->offset(), 0.0);
    EXPECT_EQ(home->currentSection(), 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(FrameTest, WheelTurnsWholePagesOnceThePageCannotScroll) {
    QWidget* viewport = frame.pager()->stages()[0]->viewport();
    wheel(viewport, -120);  // one notch down
    ASSERT_TRUE(settledOn(1));
    wheel(frame.pager()->stages()[1]->viewport(), -40);  // less than a notch: nothing yet
    QTest::qWait(350);
    EXPECT_EQ(frame.pager()->offset(), 1.0);
    wheel(frame.pager()->stages()[1]->viewport(), -80);  // the rest of the notch
    ASSERT_TRUE(settledOn(2));
    wheel(frame.pager()->stages()[2]->viewport(), 120);
    ASSERT_TRUE(settledOn(1));
    // Never past the first or last page.
    frame.pager()->goToPage(0);
    ASSERT_TRUE(settledOn(0));
    wheel(frame.pager()->stages()[0]->viewport(), 120);
    QTest::qWait(350);
    EXPECT_EQ(frame.pager()->offset(), 0.0);
}

// A change refreshes the sections that show it and leaves the others alone: a widget put out of
// step by hand stays so until its own section refreshes.
TEST_F(FrameTest, AChangeRefreshesOnlyTheSectionsThatShowIt) {
    ui::TockoMiniToggle* mainSwitch = frame.settings()->general()->enabled()->toggle();
    mainSwitch->setValue(false);

    home->setVolume(0.3);
    EXPECT_DOUBLE_EQ(frame.sounds()->preview()->findChild<ui::TockoRail*>()->value(), 0.3);
    EXPECT_FALSE(mainSwitch->value()) << "a volume change leaves the Settings section alone";

    home->setSpatial(false);
    EXPECT_TRUE(mainSwitch->value()) << "spatial sound is on the Settings section, which refreshes";
}

TEST_F(FrameTest, ArrivingAtTheStudioCreatesTheFirstProfileOnce) {
    EXPECT_TRUE(home->settings().profiles.isEmpty());
    for (int visit = 0; visit < 2; ++visit) {
        home->goToPage(1);
        ASSERT_TRUE(settledOn(1));
        home->goToPage(0);
        ASSERT_TRUE(settledOn(0));
    }
    ASSERT_EQ(home->settings().profiles.size(), 1);
    EXPECT_EQ(home->settings().profiles.first().name, QStringLiteral("My Profile"));
    EXPECT_TRUE(home->settings().studioInitialized);
}

TEST_F(FrameTest, CompactBelowNineHundredWide) {
    EXPECT_FALSE(ui::TockoHome::isCompact(900.0));
    EXPECT_TRUE(ui::TockoHome::isCompact(899.9));
    frame.resize(900, 720);
    QApplication::processEvents();
    EXPECT_FALSE(frame.compact());
    EXPECT_EQ(frame.pager()->stages()[0]->content()->maximumWidth(), 720) << "the Sounds section's own limit";
    frame.resize(899, 720);
    QApplication::processEvents();
    EXPECT_TRUE(frame.compact());
    EXPECT_EQ(frame.pager()->stages()[0]->content()->maximumWidth(), 620);
    frame.resize(1280, 720);
    QApplication::processEvents();
    EXPECT_EQ(frame.pager()->stages()[0]->content()->maximumWidth(), 720) << "back from compact";
}

TEST_F(FrameTest, CardArrangementFollowsItsInnerWidth) {
    EXPECT_TRUE(ui::SoundsSection::sideBySide(570));
    EXPECT_FALSE(ui::SoundsSection::sideBySide(569));
    ui::SoundPreview* preview = frame.sounds()->preview();
    const auto previewTop = [&] { return preview->mapTo(frame.sounds(), QPoint(0, 0)).y(); };
    const auto listTop = [&] { return frame.sounds()->packList()->mapTo(frame.sounds(), QPoint(0, 0)).y(); };
    QApplication::processEvents();
    EXPECT_EQ(previewTop(), listTop()) << "side by side at 1280";
    frame.resize(620, 720);
    QApplication::processEvents();
    EXPECT_LT(previewTop(), listTop()) << "stacked, the preview above the list";
}

TEST_F(FrameTest, NoticesLeaveAfterTheirTimeUnlessTheyCarryAnAction) {
    ui::NoticeBar* bar = frame.noticeBar();
    emit home->noticeRequested(Notice(QStringLiteral("Could not load this sound pack.")));
    ASSERT_TRUE(bar->shown());
    EXPECT_EQ(bar->text(), QStringLiteral("Could not load this sound pack."));
    EXPECT_EQ(bar->lifetime(), std::optional(4000ms));
    EXPECT_LE(bar->width(), 560);
    EXPECT_EQ(frame.height() - bar->geometry().bottom() - 1, 16);

    emit home->noticeRequested(Notice(QStringLiteral("Short."), 120ms));
    EXPECT_EQ(bar->text(), QStringLiteral("Short.")) << "a newer notice replaces the one shown";
    EXPECT_TRUE(runUntil([&] { return !bar->shown(); }));

    int ran = 0;
    emit home->noticeRequested(
        Notice(QStringLiteral("A new version is available."), std::nullopt, NoticeAction{QStringLiteral("Download"), [&] { ++ran; }}));
    EXPECT_EQ(bar->lifetime(), std::nullopt);
    QTest::qWait(300);
    EXPECT_TRUE(bar->shown()) << "a notice with an action stays";
    QTest::mouseClick(bar->findChild<QWidget*>(QStringLiteral("notice-action")), Qt::LeftButton);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(bar->shown());
}

}  // namespace
}  // namespace tocko::testing
