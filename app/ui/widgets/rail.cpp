#include "app/ui/widgets/rail.h"

#include "app/ui/style/theme.h"
#include "app/ui/widgets/control_geometry.h"
#include "app/ui/widgets/control_state.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tocko::ui {

RailView RailView::volume() {
    return {.track = theme::kField, .fill = theme::kAccent, .knob = theme::kWhite, .icon = theme::kInkMuted,
            .iconOnFill = theme::kWhite, .iconSize = 20};
}

RailView RailView::line(int iconSize) {
    return {.track = theme::kLine, .fill = theme::kAccent, .knob = theme::kWhite, .icon = theme::kInkMuted,
            .iconOnFill = theme::kInkMuted, .iconSize = iconSize};
}

TockoRail::TockoRail(Qt::Orientation orientation, const RailView& view, const QString& elementKey,
                     const QString& label, const QString& icon, QWidget* parent)
    : QWidget(parent), orientation_(orientation), view_(view), label_(label), icon_(icon) {
    setObjectName(elementKey);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    if (orientation_ == Qt::Horizontal) {
        setMinimumHeight(28);
        return;
    }
    setMinimumWidth(48);
    indicator_ = new QWidget(this);
    indicator_->setObjectName(QStringLiteral("volume-indicator"));
    indicator_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize TockoRail::sizeHint() const { return orientation_ == Qt::Horizontal ? QSize(240, 28) : QSize(56, 240); }

void TockoRail::setValue(double value) {
    if (value == value_) return;
    value_ = value;
    placeIndicator();
    update();
    notifySliderValue(this, value_);
}

void TockoRail::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    dragging_ = false;
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // An inactive rail is passed over by Tab, as the switch that turns it off says why.
    setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void TockoRail::railStep(int direction) {
    if (active_) emit changed(steppedRailValue(value_, direction));
}

QRectF TockoRail::trackRect() const {
    if (orientation_ == Qt::Vertical) return rect();
    const qreal left = view_.iconSize + theme::kSpace3;
    return QRectF(left, (height() - view_.trackThickness) / 2.0,
                  std::max<qreal>(0, width() - left - view_.knobSize / 2.0), view_.trackThickness);
}

void TockoRail::placeIndicator() {
    if (!indicator_) return;
    const int fillHeight = static_cast<int>(std::lround(height() * std::clamp(value_, 0.0, 1.0)));
    indicator_->setGeometry(0, height() - fillHeight, width(), fillHeight);
}

void TockoRail::resizeEvent(QResizeEvent*) { placeIndicator(); }

void TockoRail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!active_) painter.setOpacity(view_.inactiveOpacity);
    if (orientation_ == Qt::Vertical)
        paintVertical(painter);
    else
        paintHorizontal(painter);
}

void TockoRail::paintVertical(QPainter& painter) const {
    const QRectF track = trackRect();
    const qreal radius = std::min(track.width(), track.height()) / 2.0;
    QPainterPath shape;
    shape.addRoundedRect(track, radius, radius);
    painter.fillPath(shape, QColor::fromRgba(view_.track));
    const qreal fillHeight = track.height() * std::clamp(value_, 0.0, 1.0);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(QRectF(0, track.height() - fillHeight, track.width(), fillHeight), QColor::fromRgba(view_.fill));
    painter.restore();
    const qreal size = view_.iconSize;
    const QRectF iconBox((track.width() - size) / 2.0, track.height() - size - (track.width() - size) / 2.0, size,
                         size);
    const bool onFill = fillHeight >= track.height() - iconBox.top();
    theme::paintIcon(painter, iconBox, icon_, QColor::fromRgba(onFill ? view_.iconOnFill : view_.icon));
    paintFocusRingIfFocused(painter, *this, track, radius - 1);
}

void TockoRail::paintHorizontal(QPainter& painter) const {
    theme::paintIcon(painter, QRectF(0, (height() - view_.iconSize) / 2.0, view_.iconSize, view_.iconSize), icon_,
                     QColor::fromRgba(view_.icon));
    const QRectF track = trackRect();
    const qreal radius = track.height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(view_.track));
    painter.drawRoundedRect(track, radius, radius);
    const qreal filled = track.width() * std::clamp(value_, 0.0, 1.0);
    painter.setBrush(QColor::fromRgba(view_.fill));
    painter.drawRoundedRect(QRectF(track.left(), track.top(), filled, track.height()), radius, radius);
    const QPointF knob(track.left() + filled, track.center().y());
    painter.setPen(QPen(QColor::fromRgba(view_.fill), 2));
    painter.setBrush(QColor::fromRgba(view_.knob));
    painter.drawEllipse(knob, view_.knobSize / 2.0 - 1, view_.knobSize / 2.0 - 1);
    paintFocusRingIfFocused(painter, *this, rect(), theme::kBadgeRadius);
}

void TockoRail::keyPressEvent(QKeyEvent* event) {
    const std::optional<double> value = active_ ? railKeyValue(event->key(), value_) : std::nullopt;
    if (!value) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit changed(*value);
    emit changeEnded();
}

void TockoRail::report(QPointF pointer) {
    const QRectF track = trackRect();
    if (orientation_ == Qt::Horizontal) {
        emit changed(horizontalRailValue(pointer.x() - track.left(), track.width()));
    } else if (const std::optional<double> value = verticalRailValue(pointer.y() - track.top(), track.height())) {
        emit changed(*value);
    }
}

void TockoRail::mousePressEvent(QMouseEvent* event) {
    if (!active_ || event->button() != Qt::LeftButton) return;
    dragging_ = true;
    report(event->position());
}

void TockoRail::mouseMoveEvent(QMouseEvent* event) {
    if (active_ && dragging_) report(event->position());
}

void TockoRail::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    emit changeEnded();
}

}  // namespace tocko::ui
