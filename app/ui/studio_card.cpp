#include "app/ui/studio_card.h"

#include "app/ui/studio_title.h"
#include "app/ui/theme.h"

#include <QVBoxLayout>

namespace tocko::ui {

StudioCard::StudioCard(QWidget* parent) : Card(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace4);
}

void StudioCard::setParts(StudioTitle* title, QWidget* body) {
    layout()->addWidget(title);
    static_cast<QVBoxLayout*>(layout())->addWidget(body, 1);
}

}  // namespace tocko::ui
