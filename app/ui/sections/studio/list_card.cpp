#include "app/ui/sections/studio/list_card.h"

#include "app/ui/sections/studio/card_title.h"
#include "app/ui/style/theme.h"

#include <QVBoxLayout>

namespace tocko::ui {

ListCard::ListCard(QWidget* parent) : Card(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace4);
}

void ListCard::setParts(CardTitle* title, QWidget* body) {
    layout()->addWidget(title);
    static_cast<QVBoxLayout*>(layout())->addWidget(body, 1);
}

}  // namespace tocko::ui
