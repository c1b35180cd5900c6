#include "app/ui/widgets/row_action.h"

#include "app/ui/style/theme.h"
#include "app/ui/widgets/focus_visibility.h"

#include <QPainter>

namespace tocko::ui {

RowAction::RowAction(QWidget* parent) : ControlButton(parent) {
    setObjectName(QStringLiteral("row-actions"));
    setToolTip(QStringLiteral("More actions"));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(theme::kIconButton, theme::kIconButton);
}

void RowAction::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

QString RowAction::mark() const { return selected_ ? QStringLiteral("✓") : QStringLiteral("•••"); }

void RowAction::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (hovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? theme::pressedOverlay() : theme::hoverOverlay());
        painter.drawRoundedRect(box, theme::kBadgeRadius, theme::kBadgeRadius);
    }
    if (selected_) {
        theme::paintIcon(painter, box.adjusted(7, 7, -7, -7), QStringLiteral("check"), QColor::fromRgba(theme::kAccent));
    } else {
        painter.setPen(QColor::fromRgba(theme::kInkFaint));
        painter.setFont(theme::fontOf(11, QFont::Bold));
        painter.drawText(box, Qt::AlignCenter, mark());
    }
    if (FocusVisibility::shown(*this)) paintFocusRing(painter, box.adjusted(1, 1, -1, -1), theme::kBadgeRadius);
}

}  // namespace tocko::ui
