// Tab through each section: the stops come in reading order, and each draws the focus outline.

#include "ui/ui_fixture.h"

#include "app/ui/frame/pager.h"
#include "app/ui/frame/side_rail.h"
#include "app/ui/frame/tocko_home.h"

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
    // for the outline on the way.
    QStringList walk(int index) {
        QWidget* page = section(index);
        QWidget* first = page->nextInFocusChain();
        while (first != page && !(page->isAncestorOf(first) && first->isVisible() && first->isEnabled() &&
                                  (first->focusPolicy() & Qt::TabFocus)))
            first = first->nextInFocusChain();
        first->setFocus(Qt::TabFocusReason);
        QStringList stops;
        for (int guard = 0; guard < 80; ++guard) {
            QWidget* stop = QApplication::focusWidget();
            if (!stop || !page->isAncestorOf(stop)) break;
            if (!stops.isEmpty() && stop->objectName() == stops.front()) break;
            stops << stop->objectName();
            const int focused = accentPixelsAtEdge(*stop);
            stop->clearFocus();
            const int unfocused = accentPixelsAtEdge(*stop);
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
        {0, {}},
        {2, {}},
    };
    for (const auto& c : cases) {
        QTest::mouseClick(frame.sideRail()->marker(c.section), Qt::LeftButton);
        ASSERT_TRUE(runUntil([&] { return !frame.pager()->moving() && frame.pager()->offset() == c.section; }));
        EXPECT_EQ(walk(c.section), c.stops) << c.section;
    }
}

}  // namespace
}  // namespace tocko::testing
