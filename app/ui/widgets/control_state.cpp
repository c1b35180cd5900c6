#include "app/ui/widgets/control_state.h"

#include "app/ui/style/theme.h"
#include "app/ui/widgets/focus_visibility.h"

#include <QKeyEvent>
#include <QPainter>

namespace tocko::ui {

void paintFocusRing(QPainter& painter, const QRectF& ring, qreal radius, const QColor& color) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color.isValid() ? color : QColor::fromRgba(theme::kAccent), 2));
    painter.drawRoundedRect(ring, radius, radius);
}

void paintFocusRingIfFocused(QPainter& painter, const QWidget& widget, const QRectF& ring, qreal radius) {
    if (FocusVisibility::shown(widget)) paintFocusRing(painter, ring.adjusted(1, 1, -1, -1), radius);
}

void ControlButton::keyPressEvent(QKeyEvent* event) {
    const bool activate = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (activate && isEnabled() && !event->isAutoRepeat()) {
        click();
        return;
    }
    Hoverable<QAbstractButton>::keyPressEvent(event);
}

}  // namespace tocko::ui
