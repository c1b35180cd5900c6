// The Typing test section on screen: typing through the real input colours the passage, the caret
// stands after the typed text exactly where the input's own cursor is, at every width; the input
// takes nothing beyond the passage; the results replace the typing area; Restart starts afresh.

#include "app/ui/sections/typing/typing_field.h"
#include "app/ui/sections/typing/figure_label.h"
#include "app/ui/sections/typing/typing_section.h"
#include "app/ui/sections/typing/typing_test.h"
#include "app/ui/widgets/text_button.h"
#include "ui/ui_fixture.h"

#include <QLabel>
#include <QTest>

namespace tocko::testing {
namespace {

using ui::TypingSection;

class TypingSectionTest : public HomeUiTest {
protected:
    TypingSectionTest() {
        section = std::make_unique<TypingSection>(*home, nullptr, std::chrono::milliseconds(40));
        section->resize(1000, 700);
        section->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(section.get()));
        section->activateWindow();
        section->field()->focusAtEnd();
    }

    QTextEdit* input() const { return section->field()->input(); }
    const QString& passage() const { return section->test()->passage(); }
    QString figure(const QString& caption) const {
        for (ui::TabularNumber* label : section->findChildren<ui::TabularNumber*>()) {
            if (label->accessibleName().startsWith(caption + QLatin1Char(' ')) && label->isVisibleTo(section.get()))
                return label->text();
        }
        return QStringLiteral("<none>");
    }

    std::unique_ptr<TypingSection> section;
};

// Where the display draws the caret is where the input's own cursor is, after every whole word
// at every width: the two layouts wrap alike. (Inside a word the input may still fit on a line
// what the passage's full word does not; the caret follows the passage.)
TEST_F(TypingSectionTest, CaretStandsAfterTheTypedTextAtEveryWidth) {
    ui::TypingField* field = section->field();
    for (const int width : {1000, 640, 420, 300}) {
        field->resize(width, field->heightForWidth(width));
        for (qsizetype end = passage().indexOf(QLatin1Char(' ')); end > 0;
             end = passage().indexOf(QLatin1Char(' '), end + 1)) {
            const QString typed = passage().left(end);
            field->show(passage(), typed, true, true);
            field->keepSelectionAtEnd();
            const QRectF caret = field->display()->caretRect(int(end));
            const QRect cursor = input()->cursorRect();
            EXPECT_NEAR(caret.center().x(), cursor.center().x(), 2.0) << width << " after " << typed.toStdString();
            EXPECT_NEAR(caret.top(), cursor.top(), 12.0) << width << " after " << typed.toStdString();
        }
    }
}

TEST_F(TypingSectionTest, TypedTextMovesTheCaretAndTheFieldFitsThePassage) {
    QTest::keyClicks(input(), passage().left(9));
    const QRectF caret = section->field()->display()->caretRect(9);
    EXPECT_GT(caret.left(), section->field()->display()->caretRect(0).left());
    for (const int width : {1000, 560}) {
        section->resize(width, 900);
        QCoreApplication::processEvents();
        EXPECT_EQ(section->field()->height(), section->field()->display()->heightAt(section->field()->width()))
            << "the field is as tall as the laid-out passage at " << width;
    }
}

// The colour that dominates the glyphs of character `index` on the display.
QColor inkOf(ui::PassageDisplay* display, int index) {
    const QImage image = display->grab().toImage();
    const QRectF from = display->caretRect(index);
    const QRectF to = display->caretRect(index + 1);
    QColor darkest = Qt::white;
    for (int x = int(from.center().x()) + 1; x < int(to.center().x()); ++x) {
        for (int y = int(from.top()); y < int(from.bottom()); ++y) {
            const QColor c = image.pixelColor(int(x * image.devicePixelRatio()), int(y * image.devicePixelRatio()));
            if (c.lightness() < darkest.lightness()) darkest = c;
        }
    }
    return darkest;
}

TEST_F(TypingSectionTest, PassageShowsRightWrongAndUntyped) {
    ui::TypingField* field = section->field();
    field->resize(900, field->heightForWidth(900));
    // The passage's own character is drawn, so a wrong space shows nothing: look at letters only.
    const auto letterFrom = [&](qsizetype from) {
        while (passage()[from] == QLatin1Char(' ')) ++from;
        return int(from);
    };
    const int wrongAt = letterFrom(1);
    QString typed = passage().left(wrongAt + 2);
    typed[wrongAt] = QLatin1Char('#');
    field->show(passage(), typed, true, false);
    const QColor right = inkOf(field->display(), 0);
    const QColor wrong = inkOf(field->display(), wrongAt);
    const QColor untyped = inkOf(field->display(), letterFrom(typed.size() + 1));
    EXPECT_LT(right.lightness(), 60) << "near-black";
    EXPECT_GT(wrong.red(), wrong.green() + 60) << "red";
    EXPECT_GT(untyped.lightness(), 120) << "light grey";
    EXPECT_LT(std::abs(untyped.red() - untyped.blue()), 30) << "grey, not a colour";
}

TEST_F(TypingSectionTest, FiguresFollowTheTypedText) {
    EXPECT_EQ(figure(QStringLiteral("SECONDS")), QStringLiteral("30"));
    EXPECT_EQ(figure(QStringLiteral("WPM")), QStringLiteral("0"));
    EXPECT_EQ(figure(QStringLiteral("ACCURACY")), QStringLiteral("100%"));
    QString typed = passage().left(3);
    typed[2] = QLatin1Char('#');
    QTest::keyClicks(input(), typed);
    EXPECT_EQ(figure(QStringLiteral("ACCURACY")), QStringLiteral("67%"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return figure(QStringLiteral("SECONDS")) != QStringLiteral("30"); }, 30000));
    // A correction counts: the current text only.
    QTest::keyClick(input(), Qt::Key_Backspace);
    QTest::keyClicks(input(), passage().mid(2, 1));
    EXPECT_EQ(figure(QStringLiteral("ACCURACY")), QStringLiteral("100%"));
}

TEST_F(TypingSectionTest, CompletingShowsTheResultsAndTakesNoMore) {
    EXPECT_TRUE(section->typingArea()->isVisible());
    EXPECT_FALSE(section->results()->isVisible());
    QString typed = passage();
    typed[1] = QLatin1Char('#');
    QTest::keyClicks(input(), typed + QStringLiteral("xyz"));
    EXPECT_EQ(section->test()->typed().size(), passage().size()) << "nothing beyond the passage";
    EXPECT_FALSE(section->typingArea()->isVisible());
    EXPECT_TRUE(section->results()->isVisible());
    EXPECT_FALSE(input()->hasFocus());
    EXPECT_EQ(figure(QStringLiteral("ERRORS")), QStringLiteral("1"));
    EXPECT_EQ(figure(QStringLiteral("CORRECT")), QString::number(passage().size() - 1));

    const QString before = passage();
    QTest::mouseClick(section->restartButton(), Qt::LeftButton);
    EXPECT_NE(passage(), before);
    EXPECT_TRUE(section->typingArea()->isVisible());
    EXPECT_TRUE(input()->toPlainText().isEmpty());
    EXPECT_EQ(figure(QStringLiteral("SECONDS")), QStringLiteral("30"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return input()->hasFocus(); }, 30000)) << "focus back in the field";
}

TEST_F(TypingSectionTest, TimeUpShowsTheResultsForAnIncompletePassage) {
    QTest::keyClicks(input(), passage().left(5));
    ASSERT_TRUE(QTest::qWaitFor([this] { return section->results()->isVisible(); }, 30000));
    EXPECT_FALSE(section->typingArea()->isVisible());
    EXPECT_TRUE(input()->isReadOnly());
    EXPECT_EQ(figure(QStringLiteral("CORRECT")), QStringLiteral("5"));
}

}  // namespace
}  // namespace tocko::testing
