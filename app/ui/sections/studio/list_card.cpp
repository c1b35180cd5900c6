#include "app/ui/sections/studio/list_card.h"

#include "app/ui/sections/studio/card_title.h"
#include "app/ui/sections/studio/row_list.h"
#include "app/ui/style/theme.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace tocko::ui {

ListCard::ListCard(const QString& keyPrefix, QWidget* parent)
    : Card(parent), list_(new RowList(keyPrefix)), body_(new QStackedWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace4);
}

void ListCard::setParts(CardTitle* title, QWidget* emptyContent) {
    auto* emptyPage = new QWidget;
    auto* column = new QVBoxLayout(emptyPage);
    column->setContentsMargins(0, 0, 0, 0);
    // Empty content that grows vertically fills the card; any other sits at its top.
    if (emptyContent->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag) {
        column->addWidget(emptyContent, 1);
    } else {
        column->addWidget(emptyContent);
        column->addStretch(1);
    }
    body_->addWidget(emptyPage);
    body_->addWidget(list_);
    layout()->addWidget(title);
    static_cast<QVBoxLayout*>(layout())->addWidget(body_, 1);
}

void ListCard::showList(bool show) { body_->setCurrentIndex(show ? 1 : 0); }

}  // namespace tocko::ui
