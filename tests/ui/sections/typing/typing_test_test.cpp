// The typing test's figures, passages and countdown: the figures from a table, the countdown with
// a short tick (start at the first character, pause in the background, finish).

#include "app/ui/sections/typing/typing_test.h"
#include "app/ui/sections/typing/typing_figures.h"
#include "ui/ui_fixture.h"

#include <QTest>

#include <random>
#include <set>

namespace tocko::testing {
namespace {

using ui::TypingFigures;
using ui::TypingTest;
using ui::typingFigures;

QString repeated(QChar c, int n) { return QString(n, c); }

TEST(TypingFigures, Table) {
    struct Case {
        const char* what;
        QString passage;
        QString typed;
        int secondsLeft;
        int correct, errors, accuracy, wpm;
        bool finished;
    };
    const QString sixty = repeated(QLatin1Char('a'), 60);
    const Case cases[] = {
        {"nothing typed", sixty, {}, 30, 0, 0, 100, 0, false},
        {"no whole second yet", sixty, repeated(QLatin1Char('a'), 10), 30, 10, 0, 100, 0, false},
        {"50 correct, 20 s left: 60 WPM", sixty, repeated(QLatin1Char('a'), 50), 20, 50, 0, 100, 60, false},
        {"2 of 3 correct: 67 %", QStringLiteral("abcdef"), QStringLiteral("abx"), 25, 2, 1, 67, 5, false},
        {"1 of 8: 12.5 rounds up to 13 %", sixty, QStringLiteral("abbbbbbb"), 29, 1, 7, 13, 12, false},
        {"7.5 WPM rounds up to 8", sixty, repeated(QLatin1Char('a'), 5), 22, 5, 0, 100, 8, false},
        {"passage complete with errors", QStringLiteral("abc"), QStringLiteral("xbc"), 28, 2, 1, 67, 12, true},
        {"time up", sixty, QStringLiteral("aa"), 0, 2, 0, 100, 1, true},
    };
    for (const Case& c : cases) {
        const TypingFigures f = typingFigures(c.passage, c.typed, c.secondsLeft);
        EXPECT_EQ(f.correctCharacters, c.correct) << c.what;
        EXPECT_EQ(f.errors, c.errors) << c.what;
        EXPECT_EQ(f.accuracy, c.accuracy) << c.what;
        EXPECT_EQ(f.wordsPerMinute, c.wpm) << c.what;
        EXPECT_EQ(f.finished, c.finished) << c.what;
    }
}

TEST(TypingPassages, RestartNeverRepeatsAndReachesEveryOther) {
    EXPECT_EQ(ui::typingPassages().size(), 12);
    std::mt19937 random(7);
    for (int current = 0; current < 12; ++current) {
        std::set<int> seen;
        for (int draw = 0; draw < 400; ++draw) {
            const int next = ui::otherPassageIndex(current, random);
            ASSERT_NE(next, current);
            ASSERT_GE(next, 0);
            ASSERT_LT(next, 12);
            seen.insert(next);
        }
        EXPECT_EQ(seen.size(), 11u) << "every other passage can follow " << current;
    }
}

class CountdownTest : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds kTick{40};
    TypingTest test{kTick};

    // Lets a few ticks' time pass: for checks that nothing changes meanwhile.
    void waitTicks(int ticks) { QTest::qWait(int(ticks * kTick.count() + kTick.count() / 2)); }
    // Waits for the countdown to reach `seconds` or less; a busy machine may fire ticks late.
    bool countsDownTo(int seconds) {
        return QTest::qWaitFor([&] { return test.secondsLeft() <= seconds; }, 30000);
    }
};

TEST_F(CountdownTest, StartsAtTheFirstCharacter) {
    waitTicks(3);
    EXPECT_EQ(test.secondsLeft(), 30);
    EXPECT_FALSE(test.counting());
    test.textChanged(test.passage().left(1));
    EXPECT_TRUE(test.counting());
    EXPECT_TRUE(countsDownTo(28));
    // Deleting everything does not stop it.
    test.textChanged(QString());
    const int left = test.secondsLeft();
    EXPECT_TRUE(countsDownTo(left - 1));
}

TEST_F(CountdownTest, PausesInTheBackgroundAndResumes) {
    int resumed = 0;
    QObject::connect(&test, &TypingTest::resumed, [&] { ++resumed; });
    test.textChanged(test.passage().left(3));
    ASSERT_TRUE(countsDownTo(29));
    test.applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(test.pausedInBackground());
    EXPECT_FALSE(test.counting());
    const int paused = test.secondsLeft();
    waitTicks(4);
    EXPECT_EQ(test.secondsLeft(), paused);

    test.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(test.pausedInBackground());
    EXPECT_TRUE(test.counting());
    EXPECT_EQ(resumed, 1) << "something was typed: focus returns";
    EXPECT_TRUE(countsDownTo(paused - 1));
}

TEST_F(CountdownTest, BackgroundBeforeTheStartChangesNothing) {
    test.applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_FALSE(test.pausedInBackground());
    test.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(test.counting()) << "no countdown before the first character";
}

TEST_F(CountdownTest, EndsWhenTheTimeIsUp) {
    test.textChanged(test.passage().left(4));
    ASSERT_TRUE(countsDownTo(0));
    EXPECT_FALSE(test.counting());
    EXPECT_FALSE(test.accepting());
    EXPECT_TRUE(test.figures().finished);
    waitTicks(2);
    EXPECT_EQ(test.secondsLeft(), 0);
}

TEST_F(CountdownTest, CompletingThePassageStopsAndRestartResets) {
    int completed = 0;
    QObject::connect(&test, &TypingTest::completed, [&] { ++completed; });
    QString typed = test.passage();
    typed[0] = QLatin1Char('#');  // a wrong character ends the test all the same
    test.textChanged(typed);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(test.counting());
    EXPECT_TRUE(test.figures().finished);

    const int before = test.passageIndex();
    test.restart();
    EXPECT_NE(test.passageIndex(), before);
    EXPECT_EQ(test.secondsLeft(), 30);
    EXPECT_TRUE(test.typed().isEmpty());
    EXPECT_FALSE(test.figures().finished);
}

}  // namespace
}  // namespace tocko::testing
