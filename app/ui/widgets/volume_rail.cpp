#include "app/ui/widgets/volume_rail.h"

#include "app/ui/style/theme.h"
#include "app/ui/widgets/control_geometry.h"
#include "app/ui/widgets/control_state.h"
#include "app/ui/widgets/slider_accessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tocko::ui {

const VolumeRailStyle& VolumeRailStyle::standard() {
    static const VolumeRailStyle style{theme::kField, theme::kAccent, theme::kInkMuted, theme::kWhite};
    return style;
}

TockoVolumeRail::TockoVolumeRail(const QString& elementKey, const QString& label, const QString& icon,
                                 QWidget* parent, const VolumeRailStyle& style)
    : QWidget(parent), style_(style), label_(label), icon_(icon), fill_(new QWidget(this)) {
    setObjectName(elementKey);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(48);
    // The fill is its own element ("volume-indicator"); the rail paints it, the child only marks
    // where it is for tests and assistive technology.
    fill_->setObjectName(QStringLiteral("volume-indicator"));
    fill_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TockoVolumeRail::setValue(double value) {
    if (value == value_) return;
    value_ = value;
    placeFill();
    update();
    notifySliderValue(this, value_);
}

void TockoVolumeRail::railStep(int direction) { emit changed(steppedRailValue(value_, direction)); }

void TockoVolumeRail::placeFill() {
    const int fillHeight = static_cast<int>(std::lround(height() * std::clamp(value_, 0.0, 1.0)));
    fill_->setGeometry(0, height() - fillHeight, width(), fillHeight);
}

void TockoVolumeRail::resizeEvent(QResizeEvent*) { placeFill(); }

void TockoVolumeRail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect();
    const qreal radius = std::min(track.width(), track.height()) / 2.0;
    QPainterPath shape;
    shape.addRoundedRect(track, radius, radius);
    painter.fillPath(shape, QColor::fromRgba(style_.track));
    const qreal fillHeight = track.height() * std::clamp(value_, 0.0, 1.0);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(QRectF(0, track.height() - fillHeight, track.width(), fillHeight), QColor::fromRgba(style_.fill));
    painter.restore();
    const qreal size = style_.iconSize;
    const QRectF iconBox((track.width() - size) / 2.0, track.height() - size - (track.width() - size) / 2.0, size,
                         size);
    const bool onFill = fillHeight >= track.height() - iconBox.top();
    theme::paintIcon(painter, iconBox, icon_, QColor::fromRgba(onFill ? style_.iconOnFill : style_.icon));
    paintFocusRingIfFocused(painter, *this, track, radius - 1);
}

void TockoVolumeRail::keyPressEvent(QKeyEvent* event) {
    const std::optional<double> value = railKeyValue(event->key(), value_);
    if (!value) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit changed(*value);
    emit changeEnded();
}

void TockoVolumeRail::report(double pointerY) {
    if (const std::optional<double> value = verticalRailValue(pointerY, height())) emit changed(*value);
}

void TockoVolumeRail::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    report(event->position().y());
}

void TockoVolumeRail::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) report(event->position().y());
}

void TockoVolumeRail::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    emit changeEnded();
}

}  // namespace tocko::ui
