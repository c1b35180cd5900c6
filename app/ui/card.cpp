#include "app/ui/card.h"

#include "app/ui/theme.h"

#include <QPainter>

namespace tocko::ui {

// The shadow reaches below and around the card; the margins keep it inside the widget.
constexpr int kShadowRoom = 8;

Card::Card(QWidget* parent) : QWidget(parent) { setCompact(false); }

void Card::setCompact(bool compact) {
    const int padding = (compact ? theme::kCardPaddingCompact : theme::kCardPadding) + kShadowRoom;
    setContentsMargins(padding, padding, padding, padding);
    layoutContent();
}

void Card::resizeEvent(QResizeEvent*) { layoutContent(); }

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    theme::paintCard(painter, QRectF(rect()).adjusted(kShadowRoom, kShadowRoom - 2, -kShadowRoom, -kShadowRoom - 4));
}

}  // namespace tocko::ui
