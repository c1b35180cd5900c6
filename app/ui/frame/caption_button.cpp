#include "app/ui/frame/caption_button.h"

#include "app/ui/style/theme.h"

#include <QPainter>

namespace tocko::ui {

const CaptionButtonStyle& CaptionButtonStyle::standard() {
    static const CaptionButtonStyle style{theme::hoverOverlay(), theme::pressedOverlay(), theme::kInk, theme::kInk};
    return style;
}

const CaptionButtonStyle& CaptionButtonStyle::close() {
    static const CaptionButtonStyle style{QColor::fromRgba(theme::kDestructive),
                                          QColor::fromRgba(theme::kDestructiveDeep), theme::kInk, theme::kWhite};
    return style;
}

WindowsCaptionButton::WindowsCaptionButton(const QString& label, const QString& icon, std::function<void()> action,
                                           bool closeButton, QWidget* parent)
    : ControlButton(parent),
      style_(closeButton ? CaptionButtonStyle::close() : CaptionButtonStyle::standard()),
      icon_(icon) {
    setToolTip(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(style_.width, theme::kTopBarHeight);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void WindowsCaptionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool tinted = isDown() || hovered();
    if (tinted) painter.fillRect(rect(), isDown() ? style_.pressed : style_.hover);
    const qreal size = style_.iconSize;
    theme::paintIcon(painter, QRectF((width() - size) / 2.0, (height() - size) / 2.0, size, size), icon_,
                     QColor::fromRgba(tinted ? style_.iconOnTint : style_.icon));
}

}  // namespace tocko::ui
