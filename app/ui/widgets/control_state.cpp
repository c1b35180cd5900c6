#include "app/ui/widgets/control_state.h"

#include "app/ui/style/theme.h"

#include <QPainter>

namespace tocko::ui {

void paintFocusRing(QPainter& painter, const QRectF& ring, qreal radius, const QColor& color) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color.isValid() ? color : QColor::fromRgba(theme::kAccent), 2));
    painter.drawRoundedRect(ring, radius, radius);
}

}  // namespace tocko::ui
