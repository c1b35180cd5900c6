// A burst of changes writes the document once, 250 ms after the last change.

#include "app/settings/settings_save_debouncer.h"
#include "tests/qt_application.h"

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
    int stalls = 0;  // steps where a busy machine kept this process waiting for 250 ms or more
    for (int step = 0; step < 40; ++step) {  // two seconds of changes, one every 50 ms
        debouncer.schedule();
        sinceLastChange.start();
        QTest::qWait(50);
        if (sinceLastChange.elapsed() >= SettingsSaveDebouncer::kDelay.count()) ++stalls;
        ASSERT_LE(due.count(), stalls) << "wrote less than 250 ms after a change, at step " << step;
    }
    ASSERT_TRUE(due.wait(2000));
    EXPECT_GE(sinceLastChange.elapsed(), 245);
    QTest::qWait(400);
    // Exactly one write when the machine kept up; never more than one per stall plus the last.
    EXPECT_GE(due.count(), 1);
    EXPECT_LE(due.count(), stalls + 1);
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
