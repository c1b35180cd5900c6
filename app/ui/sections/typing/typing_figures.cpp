#include "app/ui/sections/typing/typing_figures.h"

#include <algorithm>

namespace tocko::ui {
namespace {

// numerator / denominator rounded to the nearest whole number, halves up; both are positive
// counts, so integer arithmetic keeps exact halves exact.
int roundedRatio(qint64 numerator, qint64 denominator) { return int((2 * numerator + denominator) / (2 * denominator)); }

}  // namespace

const QStringList& typingPassages() {
    static const QStringList passages = {
        QStringLiteral("Creative work grows easier when curiosity is stronger than hesitation."),
        QStringLiteral("Small details often make the biggest difference in thoughtful design."),
        QStringLiteral("A steady rhythm turns a blank page into something worth sharing."),
        QStringLiteral("Clear ideas arrive when patient minds make room for playful questions."),
        QStringLiteral("Every polished result begins with a rough and courageous first attempt."),
        QStringLiteral("Quiet focus can transform an ordinary afternoon into meaningful progress."),
        QStringLiteral("Good tools disappear into the background and let imagination move freely."),
        QStringLiteral("Practice builds confidence one deliberate and consistent step at a time."),
        QStringLiteral("Fresh perspectives emerge when we slow down enough to notice what changed."),
        QStringLiteral("Simple choices made with care can create surprisingly powerful experiences."),
        QStringLiteral("Curiosity opens doors that certainty might never think to look behind."),
        QStringLiteral("The best momentum comes from starting before every answer feels complete."),
    };
    return passages;
}

int randomPassageIndex(std::mt19937& random) {
    return std::uniform_int_distribution<int>(0, int(typingPassages().size()) - 1)(random);
}

int otherPassageIndex(int current, std::mt19937& random) {
    // Draw among the others and step over the current one.
    const int drawn = std::uniform_int_distribution<int>(0, int(typingPassages().size()) - 2)(random);
    return drawn >= current ? drawn + 1 : drawn;
}

TypingFigures typingFigures(const QString& passage, const QString& typed, int secondsLeft) {
    TypingFigures figures;
    const qsizetype compared = std::min(typed.size(), passage.size());
    for (qsizetype i = 0; i < compared; ++i) {
        if (typed[i] == passage[i]) ++figures.correctCharacters;
    }
    figures.errors = int(typed.size()) - figures.correctCharacters;
    if (!typed.isEmpty()) figures.accuracy = roundedRatio(100LL * figures.correctCharacters, typed.size());
    const int elapsed = kTypingTestSeconds - secondsLeft;
    // (correct / 5) / (elapsed / 60) = correct * 12 / elapsed
    if (elapsed > 0) figures.wordsPerMinute = roundedRatio(12LL * figures.correctCharacters, elapsed);
    figures.finished = secondsLeft <= 0 || typed.size() >= passage.size();
    return figures;
}

}  // namespace tocko::ui
