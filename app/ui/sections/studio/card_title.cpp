#include "app/ui/sections/studio/card_title.h"

#include "app/ui/style/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tocko::ui {

CardTitle::CardTitle(const QString& title, const QString& subtitle, const QList<QWidget*>& trailing, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(theme::kSpace2);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new QLabel(title, this);
    heading->setFont(theme::cardTitleFont());
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(theme::kInk));
    heading->setPalette(palette);
    auto* line = new QLabel(subtitle, this);
    line->setFont(theme::subtitleFont());
    line->setWordWrap(true);
    palette.setColor(QPalette::WindowText, QColor::fromRgba(theme::kInkMuted));
    line->setPalette(palette);
    texts->addWidget(heading);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    for (QWidget* widget : trailing) row->addWidget(widget, 0, Qt::AlignTop);
}

}  // namespace tocko::ui
