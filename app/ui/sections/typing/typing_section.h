#pragma once
// The Typing test section: the heading; a card with the switch summary (the selected pack's key
// badge and name), the live figures and "Restart"; below it the typing area, or the results once
// the test is finished. The section plays nothing itself: what the user hears comes from the
// global key path, as in any other application.

#include "app/home/aspects.h"

#include <QWidget>

#include <chrono>

namespace tocko {
class TockoHomeState;
}

namespace tocko::ui {

class FigureLabel;
class SwitchSummary;
class TextButton;
class TypingField;
class TypingTest;

class TypingSection : public QWidget {
    Q_OBJECT
public:
    explicit TypingSection(TockoHomeState& home, QWidget* parent = nullptr,
                           std::chrono::milliseconds tick = std::chrono::seconds(1));

    // The pack may have changed.
    // The section shows the selected pack.
    static constexpr Aspects kShows = Aspect::Pack;

    void refresh();
    TypingTest* test() const { return test_; }
    TypingField* field() const { return field_; }
    TextButton* restartButton() const { return restart_; }
    QWidget* results() const { return results_; }
    QWidget* typingArea() const { return typingArea_; }
    static bool toolbarInOneRow(int width) { return width >= 720; }

private:
    void showTest();
    void restart();

    TockoHomeState& home_;
    TypingTest* test_;
    SwitchSummary* summary_;
    FigureLabel* seconds_;
    FigureLabel* wpm_;
    FigureLabel* accuracy_;
    TextButton* restart_;
    QWidget* typingArea_;
    TypingField* field_;
    QWidget* results_;
    FigureLabel* resultWpm_;
    FigureLabel* resultAccuracy_;
    FigureLabel* resultCorrect_;
    FigureLabel* resultErrors_;
};

}  // namespace tocko::ui
