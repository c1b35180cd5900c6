#pragma once
// The state of one typing test: the passage, the typed text, the seconds left and the countdown.
// The countdown starts with the first character, stops when the passage is complete or the time
// is up, and pauses while the application is in the background. Figures are derived on demand.

#include "app/ui/sections/typing/typing_figures.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <random>

namespace tocko::ui {

class TypingTest : public QObject {
    Q_OBJECT
public:
    // `tick`: the countdown's period, one second but for tests.
    explicit TypingTest(std::chrono::milliseconds tick = std::chrono::seconds(1), QObject* parent = nullptr);

    int passageIndex() const { return passageIndex_; }
    const QString& passage() const { return typingPassages()[passageIndex_]; }
    const QString& typed() const { return typed_; }
    int secondsLeft() const { return secondsLeft_; }
    bool pausedInBackground() const { return pausedInBackground_; }
    bool counting() const { return countdown_.isActive(); }
    TypingFigures figures() const { return typingFigures(passage(), typed_, secondsLeft_); }
    // The input takes characters only while time is left.
    bool accepting() const { return secondsLeft_ > 0; }

    // The typed text, already cut to the passage's length by the input.
    void textChanged(const QString& typed);
    // A new passage, never the current one, 30 seconds, nothing typed.
    void restart();
    void applicationStateChanged(Qt::ApplicationState state);

signals:
    // Anything shown changed.
    void changed();
    // The passage is complete: the input lets the focus go.
    void completed();
    // Back in the foreground with something typed: focus and caret return to the end.
    void resumed();

private:
    void startCountdown();
    void stopCountdown();
    void tick();

    std::mt19937 random_{std::random_device{}()};
    int passageIndex_;
    QString typed_;
    int secondsLeft_ = kTypingTestSeconds;
    bool pausedInBackground_ = false;
    QTimer countdown_;
};

}  // namespace tocko::ui
