// The entry of the screen tests: the QApplication lives on main's stack (a static one would be
// destroyed after Qt's own thread storage at exit), with the product's look applied.

#include "app/ui/frame/tocko_app.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (!tocko::ui::TockoApp::apply()) {
        ADD_FAILURE() << "a typeface is missing";
    }
    return RUN_ALL_TESTS();
}
