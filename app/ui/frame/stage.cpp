#include "app/ui/frame/stage.h"

#include "app/ui/style/theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tocko::ui {

Stage::Stage(QWidget* content, QWidget* parent)
    : QScrollArea(parent), content_(content), contentMaximum_(content->maximumWidth()) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(theme::scrollAreaStyleSheet());
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    // Room for the top bar above and the side rail at the right.
    layout->setContentsMargins(theme::kSpace12, theme::kTopBarHeight + theme::kSpace6, theme::kSpace12,
                               theme::kSpace12);
    // Centred across: the content takes the width up to its maximum, the stretches the rest.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(content_, 1000);
    row->addStretch(1);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    setWidget(holder);
    setCompact(false);
}

void Stage::setCompact(bool compact) {
    content_->setMaximumWidth(std::min(contentMaximum_, maximumContentWidth(compact)));
    const int side = compact ? theme::kSpace6 : theme::kSpace12;
    widget()->layout()->setContentsMargins(side, theme::kTopBarHeight + theme::kSpace6, side, theme::kSpace12);
}

}  // namespace tocko::ui
