#include "app/ui/widgets/text_button.h"

#include "app/ui/style/theme.h"
#include "app/ui/widgets/focus_visibility.h"

#include <QFontMetrics>
#include <QPainter>

namespace tocko::ui {

const TextButtonStyle& TextButtonStyle::filled() {
    static const TextButtonStyle style{.ground = theme::kAccent, .ink = theme::kWhite};
    return style;
}

const TextButtonStyle& TextButtonStyle::plain() {
    static const TextButtonStyle style{.ground = qRgba(0, 0, 0, 0), .ink = theme::kAccent};
    return style;
}

TextButton::TextButton(const QString& elementKey, const QString& label, const QString& icon,
                       const TextButtonStyle& style, QWidget* parent)
    : ControlButton(parent), style_(style) {
    setObjectName(elementKey);
    setFont(theme::bodyFont());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(style.height);
    setLabel(label, icon);
}

void TextButton::setLabel(const QString& label, const QString& icon) {
    if (label == text() && icon == icon_) return;
    icon_ = icon;
    setText(label);
    setAccessibleName(label);
    setToolTip(label);
    updateGeometry();
    update();
}

QSize TextButton::sizeHint() const {
    const int iconRoom = icon_.isEmpty() ? 0 : style_.iconSize + theme::kSpace2;
    return {2 * style_.padding + iconRoom + QFontMetrics(font()).horizontalAdvance(text()), style_.height};
}

void TextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(style_.disabledOpacity);
    const QRectF box(rect());
    painter.setPen(Qt::NoPen);
    if (qAlpha(style_.ground) > 0) {
        painter.setBrush(QColor::fromRgba(style_.ground));
        painter.drawRoundedRect(box, style_.radius, style_.radius);
    }
    if (isEnabled() && (hovered() || isDown())) {
        painter.setBrush(isDown() ? theme::pressedOverlay() : theme::hoverOverlay());
        painter.drawRoundedRect(box, style_.radius, style_.radius);
    }
    if (FocusVisibility::shown(*this)) paintFocusRing(painter, box.adjusted(1, 1, -1, -1), style_.radius - 1);
    // Icon and label centred together.
    const QColor ink = QColor::fromRgba(style_.ink);
    const int labelWidth = QFontMetrics(font()).horizontalAdvance(text());
    const int iconRoom = icon_.isEmpty() ? 0 : style_.iconSize + theme::kSpace2;
    qreal x = (width() - labelWidth - iconRoom) / 2.0;
    if (!icon_.isEmpty()) {
        theme::paintIcon(painter, QRectF(x, (height() - style_.iconSize) / 2.0, style_.iconSize, style_.iconSize),
                         icon_, ink);
        x += iconRoom;
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRectF(x, 0, labelWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

}  // namespace tocko::ui
