#include "app/ui/widgets/icon_button.h"

#include "app/ui/style/theme.h"
#include "app/ui/widgets/spinner.h"
#include "app/ui/widgets/focus_visibility.h"

#include <QPainter>

namespace tocko::ui {

const IconButtonStyle& IconButtonStyle::tonal() {
    static const IconButtonStyle style{theme::kTonal, theme::kAccent, theme::kIconButton, 16};
    return style;
}

const IconButtonStyle& IconButtonStyle::grey() {
    static const IconButtonStyle style{theme::kField, theme::kInk, theme::kIconButton, 16};
    return style;
}

IconButton::IconButton(const QString& key, const QString& label, const QString& icon, const IconButtonStyle& style,
                       QWidget* parent)
    : ControlButton(parent), style_(style), icon_(icon), spinner_(new Spinner(this, 18)) {
    setObjectName(key);
    setToolTip(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(style_.size, style_.size);
    spinner_->move((style_.size - spinner_->width()) / 2, (style_.size - spinner_->height()) / 2);
    spinner_->hide();
}

void IconButton::setBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    setEnabled(!busy);
    spinner_->setVisible(busy);
    update();
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(style_.ground));
    painter.drawRoundedRect(box, theme::kBadgeRadius, theme::kBadgeRadius);
    if (hovered() && isEnabled()) {
        painter.setBrush(isDown() ? theme::pressedOverlay() : theme::hoverOverlay());
        painter.drawRoundedRect(box, theme::kBadgeRadius, theme::kBadgeRadius);
    }
    if (!busy_) {
        const qreal inset = (style_.size - style_.iconSize) / 2.0;
        theme::paintIcon(painter, box.adjusted(inset, inset, -inset, -inset), icon_, QColor::fromRgba(style_.icon));
    }
    if (FocusVisibility::shown(*this)) paintFocusRing(painter, box.adjusted(1, 1, -1, -1), theme::kBadgeRadius);
}

}  // namespace tocko::ui
