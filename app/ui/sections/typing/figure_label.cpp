#include "app/ui/sections/typing/figure_label.h"

#include "app/ui/style/tabular_figures.h"
#include "app/ui/style/theme.h"
#include "app/ui/style/themed_label.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace tocko::ui {

TabularNumber::TabularNumber(const QFont& font, QWidget* parent) : QWidget(parent) { setFont(font); }

void TabularNumber::setText(const QString& text) {
    text_ = text;
    updateGeometry();
    update();
}

QSize TabularNumber::sizeHint() const {
    return {static_cast<int>(std::ceil(tabularWidth(font(), text_))), fontMetrics().height()};
}

void TabularNumber::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(theme::kInk));
    drawTabularText(painter, rect(), text_);
}

FigureLabel::FigureLabel(const QString& caption, const QFont& numberFont, QWidget* parent)
    : QWidget(parent), caption_(caption), number_(new TabularNumber(numberFont, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel* captionLabel = themedLabel(caption, theme::captionFont(), theme::kInkMuted, this);
    captionLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(number_);
    layout->addWidget(captionLabel);
}

void FigureLabel::setNumber(const QString& number) {
    if (number == number_->text()) return;
    number_->setText(number);
    number_->setAccessibleName(caption_ + QLatin1Char(' ') + number);
}

QString FigureLabel::number() const { return number_->text(); }

}  // namespace tocko::ui
