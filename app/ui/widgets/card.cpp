#include "app/ui/widgets/card.h"

#include "app/ui/style/theme.h"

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
    // The shadow's layered rounded shapes cost milliseconds to fill, and a control inside the card
    // repaints the card beneath it on every change: the ground is drawn once per size and kept.
    const qreal ratio = devicePixelRatioF();
    if (ground_.size() != size() * ratio) {
        ground_ = QPixmap(size() * ratio);
        ground_.setDevicePixelRatio(ratio);
        ground_.fill(Qt::transparent);
        QPainter groundPainter(&ground_);
        theme::paintCard(groundPainter,
                         QRectF(rect()).adjusted(kShadowRoom, kShadowRoom - 2, -kShadowRoom, -kShadowRoom - 4));
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, ground_);
}

}  // namespace tocko::ui
