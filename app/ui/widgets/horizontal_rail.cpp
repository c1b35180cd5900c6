#include "app/ui/widgets/horizontal_rail.h"

#include "app/ui/style/theme.h"
#include "app/ui/widgets/control_geometry.h"
#include "app/ui/widgets/control_state.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tocko::ui {

const HorizontalRailStyle& HorizontalRailStyle::standard() {
    static const HorizontalRailStyle style{theme::kLine, theme::kAccent, theme::kWhite, theme::kInkMuted};
    return style;
}

TockoHorizontalRail::TockoHorizontalRail(const QString& elementKey, const QString& label, const QString& icon,
                                         int iconSize, QWidget* parent, const HorizontalRailStyle& style)
    : QWidget(parent), style_(style), label_(label), icon_(icon), iconSize_(iconSize) {
    setObjectName(elementKey);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(28);
}

void TockoHorizontalRail::setValue(double value) {
    if (value == value_) return;
    value_ = value;
    update();
    notifySliderValue(this, value_);
}

void TockoHorizontalRail::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    dragging_ = false;
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A disabled rail is passed over by Tab, as the switch that disables it says why.
    setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void TockoHorizontalRail::railStep(int direction) {
    if (active_) emit changed(steppedRailValue(value_, direction));
}

QRectF TockoHorizontalRail::trackRect() const {
    const qreal left = iconSize_ + theme::kSpace3;
    return QRectF(left, (height() - style_.trackHeight) / 2.0, std::max<qreal>(0, width() - left - style_.knobSize / 2.0),
                  style_.trackHeight);
}

void TockoHorizontalRail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!active_) painter.setOpacity(style_.disabledOpacity);
    theme::paintIcon(painter, QRectF(0, (height() - iconSize_) / 2.0, iconSize_, iconSize_), icon_,
                     QColor::fromRgba(style_.icon));
    const QRectF track = trackRect();
    const qreal radius = track.height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(style_.track));
    painter.drawRoundedRect(track, radius, radius);
    const qreal filled = track.width() * std::clamp(value_, 0.0, 1.0);
    painter.setBrush(QColor::fromRgba(style_.fill));
    painter.drawRoundedRect(QRectF(track.left(), track.top(), filled, track.height()), radius, radius);
    const QPointF knob(track.left() + filled, track.center().y());
    painter.setPen(QPen(QColor::fromRgba(style_.fill), 2));
    painter.setBrush(QColor::fromRgba(style_.knob));
    painter.drawEllipse(knob, style_.knobSize / 2.0 - 1, style_.knobSize / 2.0 - 1);
    paintFocusRingIfFocused(painter, *this, rect(), theme::kBadgeRadius);
}

void TockoHorizontalRail::keyPressEvent(QKeyEvent* event) {
    const std::optional<double> value = active_ ? railKeyValue(event->key(), value_) : std::nullopt;
    if (!value) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit changed(*value);
}

void TockoHorizontalRail::report(double pointerX) {
    const QRectF track = trackRect();
    emit changed(horizontalRailValue(pointerX - track.left(), track.width()));
}

void TockoHorizontalRail::mousePressEvent(QMouseEvent* event) {
    if (!active_ || event->button() != Qt::LeftButton) return;
    dragging_ = true;
    report(event->position().x());
}

void TockoHorizontalRail::mouseMoveEvent(QMouseEvent* event) {
    if (active_ && dragging_) report(event->position().x());
}

void TockoHorizontalRail::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

}  // namespace tocko::ui
