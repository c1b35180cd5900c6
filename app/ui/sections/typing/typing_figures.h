#pragma once
// The typing test's passages and the figures derived from a passage, the typed text and the
// seconds left: computed afresh whenever shown, never stored.

#include <QString>
#include <QStringList>

#include <random>

namespace tocko::ui {

inline constexpr int kTypingTestSeconds = 30;

const QStringList& typingPassages();
// A passage index chosen uniformly; `other` draws among the passages other than `current`.
int randomPassageIndex(std::mt19937& random);
int otherPassageIndex(int current, std::mt19937& random);

struct TypingFigures {
    int correctCharacters = 0;
    int errors = 0;
    int accuracy = 100;  // percent
    int wordsPerMinute = 0;
    bool finished = false;
};

// Counts over the first min(typed, passage) positions; only whole elapsed seconds count, and
// the percentages and rates round halves away from zero.
TypingFigures typingFigures(const QString& passage, const QString& typed, int secondsLeft);

}  // namespace tocko::ui
