// A screen reader walking a list while its scroll bar comes or goes: the count it read a moment
// earlier still holds, and a child asked for past the end is nothing rather than a stale pointer.

#include "app/ui/frame/tocko_app.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tocko::ui {
namespace {

TEST(ScrollAreaAccessible, TheChildrenCountedBeforeTheScrollBarWentAreStillThereAndNoneBeyond) {
    TockoApp::applyLook();  // the program's accessibility factory
    QScrollArea area;
    area.resize(200, 100);
    auto* column = new QWidget;
    column->setMinimumHeight(400);
    area.setWidgetResizable(true);
    area.setWidget(column);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.verticalScrollBar()->isVisible(); }, 10000));

    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&area);
    ASSERT_NE(reader, nullptr);
    const int counted = reader->childCount();
    ASSERT_GE(counted, 2) << "the viewport and the vertical scroll bar's holder";

    column->setMinimumHeight(10);  // the list shrinks below the area's height: its scroll bar goes
    ASSERT_TRUE(QTest::qWaitFor([&] { return !area.verticalScrollBar()->isVisible(); }, 10000));

    EXPECT_EQ(reader->childCount(), counted);
    for (int index = 0; index < counted; ++index) {
        QAccessibleInterface* child = reader->child(index);
        ASSERT_NE(child, nullptr) << index;
        EXPECT_EQ(reader->indexOfChild(child), index);
    }
    EXPECT_EQ(reader->child(counted), nullptr);
    EXPECT_EQ(reader->child(-1), nullptr);
}

}  // namespace
}  // namespace tocko::ui
