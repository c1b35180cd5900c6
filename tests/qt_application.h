#pragma once
// GoogleTest owns main(), so the Qt application the network and coroutine code needs is made on
// first use and lives until the process ends.

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace tocko::testing {

inline QCoreApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "tocko_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

// A fixture whose members may be Qt objects: the application exists before they are made.
class QtTest : public ::testing::Test {
protected:
    QtTest() { qtApplication(); }
};

}  // namespace tocko::testing
