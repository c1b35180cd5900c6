#pragma once
// What the screen tests run against: a QApplication with the product's look applied, and a home
// state whose sound engine renders offline, whose packs and settings live in a temporary folder and
// whose settings store finds no keyring (the private file takes over).

#include "app/home/tocko_home_state.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace tocko::testing {

// Accent pixels within 3 px of the widget's edge as it paints now: where the focus outline lies.
int accentPixelsAtEdge(QWidget& widget);
// Accent pixels anywhere over the widget's place in its window, whoever draws them (a caret).
int accentPixelsOver(QWidget& widget);

// Focuses the widget as Tab would, with the keyboard in use (a Shift press), so its outline shows.
void focusByKeyboard(QWidget& widget);

// The QApplication is made by the tests' main (widget_application_main.cpp).
class HomeUiTest : public ::testing::Test {
protected:
    HomeUiTest();
    ~HomeUiTest() override;

    // Runs the event loop until the condition holds; false after `limit`.
    static bool runUntil(const std::function<bool()>& condition,
                         std::chrono::milliseconds limit = std::chrono::seconds(30));

    QTemporaryDir folder;
    std::unique_ptr<TockoHomeState> home;
};

}  // namespace tocko::testing
