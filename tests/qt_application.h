#pragma once
// GoogleTest owns main(), so the Qt application the network and coroutine code needs is made on
// first use and lives until the process ends.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace tocko::testing {

inline QCoreApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "tocko_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

// Runs the event loop until the condition holds; fails the test after `limit`, which only a hang
// reaches.
inline bool runEventsUntil(const std::function<bool()>& condition,
                           std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limit.count()) {
            ADD_FAILURE() << "timed out waiting";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A fixture whose members may be Qt objects: the application exists before they are made.
class QtTest : public ::testing::Test {
protected:
    QtTest() { qtApplication(); }
};

}  // namespace tocko::testing
