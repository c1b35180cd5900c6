#include "app/ui/sections/typing/typing_test.h"

namespace tocko::ui {

TypingTest::TypingTest(std::chrono::milliseconds tick, QObject* parent)
    : QObject(parent), passageIndex_(randomPassageIndex(random_)) {
    countdown_.setInterval(tick);
    connect(&countdown_, &QTimer::timeout, this, &TypingTest::tick);
}

void TypingTest::textChanged(const QString& typed) {
    if (typed == typed_) return;
    typed_ = typed;
    if (!counting() && !typed_.isEmpty() && secondsLeft_ > 0) startCountdown();
    const bool complete = typed_.size() >= passage().size();
    if (complete) {
        stopCountdown();
        pausedInBackground_ = false;
    }
    emit changed();
    if (complete) emit completed();
}

void TypingTest::restart() {
    stopCountdown();
    pausedInBackground_ = false;
    typed_.clear();
    passageIndex_ = otherPassageIndex(passageIndex_, random_);
    secondsLeft_ = kTypingTestSeconds;
    emit changed();
}

void TypingTest::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) {
        if (pausedInBackground_ && secondsLeft_ > 0) startCountdown();
        pausedInBackground_ = false;
        if (!typed_.isEmpty() && secondsLeft_ > 0) emit resumed();
        return;
    }
    if (counting()) {
        pausedInBackground_ = true;
        stopCountdown();
    }
}

// A countdown begun again starts a fresh period: the part of a second before a pause is lost.
void TypingTest::startCountdown() { countdown_.start(); }

void TypingTest::stopCountdown() { countdown_.stop(); }

void TypingTest::tick() {
    if (secondsLeft_ > 0) --secondsLeft_;
    if (secondsLeft_ == 0) {
        stopCountdown();
        pausedInBackground_ = false;
    }
    emit changed();
}

}  // namespace tocko::ui
