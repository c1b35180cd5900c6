#include "app/ui/sections/typing/typing_section.h"

#include "app/home/tocko_home_state.h"
#include "app/ui/sections/typing/figure_label.h"
#include "app/ui/sections/typing/switch_summary.h"
#include "app/ui/sections/typing/typing_field.h"
#include "app/ui/sections/typing/typing_test.h"
#include "app/ui/style/theme.h"
#include "app/ui/style/themed_label.h"
#include "app/ui/widgets/card.h"
#include "app/ui/widgets/section_heading.h"
#include "app/ui/widgets/text_button.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tocko::ui {
namespace {

// The toolbar: summary, figures and button in one row from 720 wide; narrower, the summary and
// the button share the first row and the figures take the second.
class TypingToolbar : public QWidget {
public:
    TypingToolbar(QWidget* summary, QWidget* figures, QWidget* button, QWidget* parent)
        : QWidget(parent), grid_(new QGridLayout(this)), summary_(summary), figures_(figures), button_(button) {
        grid_->setContentsMargins(0, 0, 0, 0);
        grid_->setHorizontalSpacing(theme::kSpace6);
        grid_->setVerticalSpacing(theme::kSpace4);
        arrange(true);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        arrange(TypingSection::toolbarInOneRow(event->size().width()));
        QWidget::resizeEvent(event);
    }

private:
    void arrange(bool oneRow) {
        if (oneRow == oneRow_) return;
        oneRow_ = oneRow;
        for (QWidget* part : {summary_, figures_, button_}) grid_->removeWidget(part);
        grid_->addWidget(summary_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
        if (oneRow) {
            grid_->addWidget(figures_, 0, 1);
            grid_->addWidget(button_, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
        } else {
            grid_->addWidget(button_, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
            grid_->addWidget(figures_, 1, 0, 1, 3);
        }
        grid_->setColumnStretch(0, oneRow ? 0 : 1);
        grid_->setColumnStretch(1, 1);
    }

    QGridLayout* grid_;
    QWidget* summary_;
    QWidget* figures_;
    QWidget* button_;
    std::optional<bool> oneRow_;
};

QWidget* figureRow(const QList<FigureLabel*>& figures, int spacing, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (FigureLabel* figure : figures) {
        figure->setParent(row);
        layout->addWidget(figure, 1);
    }
    return row;
}

QString percent(int value) { return QString::number(value) + QLatin1Char('%'); }

}  // namespace

TypingSection::TypingSection(TockoHomeState& home, QWidget* parent, std::chrono::milliseconds tick)
    : QWidget(parent), home_(home), test_(new TypingTest(tick, this)), summary_(new SwitchSummary),
      seconds_(new FigureLabel(QStringLiteral("SECONDS"), theme::figureFont())),
      wpm_(new FigureLabel(QStringLiteral("WPM"), theme::figureFont())),
      accuracy_(new FigureLabel(QStringLiteral("ACCURACY"), theme::figureFont())),
      restart_(new TextButton(QStringLiteral("typing-restart-button"), QStringLiteral("Restart"),
                              QStringLiteral("rotate-ccw"), TextButtonStyle::plain())),
      typingArea_(new QWidget), field_(new TypingField),
      resultWpm_(new FigureLabel(QStringLiteral("WPM"), theme::resultFigureFont())),
      resultAccuracy_(new FigureLabel(QStringLiteral("ACCURACY"), theme::resultFigureFont())),
      resultCorrect_(new FigureLabel(QStringLiteral("CORRECT"), theme::resultFigureFont())),
      resultErrors_(new FigureLabel(QStringLiteral("ERRORS"), theme::resultFigureFont())) {
    setObjectName(QStringLiteral("typing-section"));
    setMaximumWidth(1050);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace8);
    layout->addWidget(new SectionHeading(
        QStringLiteral("Hear it for yourself."),
        QStringLiteral("Focus the field and start typing. Every key responds the moment your finger lands."), this));

    auto* card = new Card(this);
    auto* inside = new QVBoxLayout(card);
    inside->setSpacing(theme::kSpace6);
    QWidget* figures = figureRow({seconds_, wpm_, accuracy_}, theme::kSpace8, card);
    inside->addWidget(new TypingToolbar(summary_, figures, restart_, card));

    auto* area = new QVBoxLayout(typingArea_);
    area->setContentsMargins(0, theme::kSpace2, 0, 0);
    area->setSpacing(theme::kSpace3);
    area->addWidget(themedLabel(QStringLiteral("TYPE TO HEAR IT"), theme::captionFont(), theme::kAccent, typingArea_));
    field_->setParent(typingArea_);
    area->addWidget(field_);
    typingArea_->setParent(card);
    inside->addWidget(typingArea_);

    results_ = figureRow({resultWpm_, resultAccuracy_, resultCorrect_, resultErrors_}, theme::kSpace4, card);
    results_->setObjectName(QStringLiteral("typing-results"));
    inside->addWidget(results_);
    layout->addWidget(card);
    layout->addStretch(1);

    connect(test_, &TypingTest::changed, this, &TypingSection::showTest);
    connect(test_, &TypingTest::completed, this, [this] { field_->input()->clearFocus(); });
    connect(test_, &TypingTest::resumed, field_, &TypingField::focusAtEnd);
    connect(field_, &TypingField::typed, test_, &TypingTest::textChanged);
    connect(field_, &TypingField::focusChanged, this, &TypingSection::showTest);
    connect(restart_, &TextButton::clicked, this, &TypingSection::restart);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, test_, &TypingTest::applicationStateChanged);
    refresh();
    showTest();
}

void TypingSection::refresh() {
    const SoundPackPtr pack = home_.selectedPack();
    if (pack) summary_->setPack(pack->key, pack->name);
}

void TypingSection::showTest() {
    const TypingFigures figures = test_->figures();
    seconds_->setNumber(QString::number(test_->secondsLeft()));
    wpm_->setNumber(QString::number(figures.wordsPerMinute));
    accuracy_->setNumber(percent(figures.accuracy));
    const bool focused = field_->input()->hasFocus();
    field_->show(test_->passage(), test_->typed(), test_->accepting(), !figures.finished && focused);
    if (figures.finished) {
        resultWpm_->setNumber(QString::number(figures.wordsPerMinute));
        resultAccuracy_->setNumber(percent(figures.accuracy));
        resultCorrect_->setNumber(QString::number(figures.correctCharacters));
        resultErrors_->setNumber(QString::number(figures.errors));
    }
    typingArea_->setVisible(!figures.finished);
    results_->setVisible(figures.finished);
}

void TypingSection::restart() {
    test_->restart();
    // Once the typing area is back on screen.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) field_->focusAtEnd();
    });
}

}  // namespace tocko::ui
