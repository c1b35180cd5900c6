// A burst of changes writes the document once, 250 ms after the last change.

#include "app/settings_save_debouncer.h"
#include "tests/services/qt_application.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tocko {
namespace {

class SettingsSaveDebouncerTest : public testing::QtTest {
protected:
    SettingsSaveDebouncer debouncer;
    QSignalSpy due{&debouncer, &SettingsSaveDebouncer::saveDue};
};

TEST_F(SettingsSaveDebouncerTest, ADraggedSliderWritesOnceAfterTheDragEnds) {
    QElapsedTimer sinceLastChange;
    for (int step = 0; step < 40; ++step) {  // two seconds of changes, one every 50 ms
        debouncer.schedule();
        sinceLastChange.start();
        QTest::qWait(50);
        ASSERT_EQ(due.count(), 0) << "wrote during the drag, at step " << step;
    }
    ASSERT_TRUE(due.wait(2000));
    EXPECT_GE(sinceLastChange.elapsed(), 245);
    QTest::qWait(400);
    EXPECT_EQ(due.count(), 1);
    EXPECT_FALSE(debouncer.isPending());
}

TEST_F(SettingsSaveDebouncerTest, CancelDropsThePendingWrite) {
    debouncer.schedule();
    EXPECT_TRUE(debouncer.isPending());
    debouncer.cancel();
    QTest::qWait(400);
    EXPECT_EQ(due.count(), 0);
}

}  // namespace
}  // namespace tocko
