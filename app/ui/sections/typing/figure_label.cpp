#include "app/ui/sections/typing/figure_label.h"

#include "app/ui/style/theme.h"
#include "app/ui/style/themed_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tocko::ui {

FigureLabel::FigureLabel(const QString& caption, const QFont& numberFont, QWidget* parent)
    : QWidget(parent), caption_(caption), number_(themedLabel(QString(), numberFont, theme::kInk, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    number_->setAlignment(Qt::AlignHCenter);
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
