#include "app/ui/widgets/tone_pad.h"

#include "app/catalog/sound_pack.h"
#include "app/ui/style/animation.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/control_geometry.h"
#include "app/ui/widgets/control_state.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tocko::ui {

const TonePadStyle& TonePadStyle::standard() {
    static const TonePadStyle style{theme::kPad,         theme::kPadOutline, theme::kPadDot,
                                    theme::kAccentLight, theme::kAccent,     theme::kInkFaint};
    return style;
}

namespace {

// One dot of the grid, antialiased, on a transparent square.
QPixmap dotStamp(QRgb color, qreal radius, qreal ratio) {
    const int side = static_cast<int>(std::ceil((2 * radius + 2) * ratio));
    QPixmap stamp(side, side);
    stamp.setDevicePixelRatio(ratio);
    stamp.fill(Qt::transparent);
    QPainter painter(&stamp);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(color));
    painter.drawEllipse(QPointF(side / ratio / 2.0, side / ratio / 2.0), radius, radius);
    return stamp;
}

}  // namespace

void ToneGridPainter::paint(QPainter& painter, QSizeF size) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ground(0.5, 0.5, size.width() - 1, size.height() - 1);
    painter.setPen(QPen(QColor::fromRgba(style_.outline), 1));
    painter.setBrush(QColor::fromRgba(style_.ground));
    painter.drawRoundedRect(ground, style_.radius, style_.radius);

    const double column = std::round(thumb_.x() / kToneGridStep) * kToneGridStep;
    const double row = std::round((thumb_.y() - kToneFirstRow) / kToneGridStep) * kToneGridStep + kToneFirstRow;
    const double lastColumn = std::floor((size.width() - kToneFirstColumn) / kToneGridStep) * kToneGridStep;
    // A few hundred antialiased circles cost more than a frame; each kind of dot is drawn once and
    // stamped.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap dot = dotStamp(style_.dot, 1.25, ratio);
    const QPixmap lit = dotStamp(style_.highlight, 1.75, ratio);
    for (double x = kToneFirstColumn; x <= lastColumn; x += kToneGridStep) {
        for (double y = kToneFirstRow; y < size.height() - 24; y += kToneGridStep) {
            const bool onCross = std::abs(x - column) <= 0.1 || std::abs(y - row) <= 0.1;
            const QPixmap& stamp = onCross ? lit : dot;
            const qreal half = stamp.width() / ratio / 2.0;
            painter.drawPixmap(QPointF(x - half, y - half), stamp);
        }
    }

    painter.setFont(theme::captionFont());
    painter.setPen(QColor::fromRgba(style_.caption));
    const QRectF captions = QRectF(QPointF(0, 0), size).adjusted(12, 6, -12, -4);
    painter.drawText(captions, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Mellow"));
    painter.drawText(captions, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Brilliant"));
    painter.drawText(captions, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Deep"));
    painter.drawText(captions, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Crisp"));
}

TonePad::TonePad(QWidget* parent, const TonePadStyle& style)
    : QWidget(parent), style_(style), x_(kDefaultToneX), y_(kDefaultToneY),
      glideX_(new Animation(this, theme::kThumbGlide, [this](double) { update(); })),
      glideY_(new Animation(this, theme::kThumbGlide, [this](double) { update(); })) {
    setObjectName(QStringLiteral("tone-control"));
    setAccessibleName(QStringLiteral("Tone control"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(36 + 2 * 18, 58 + 2 * 18);
}

QPointF TonePad::thumbPoint() const { return toneThumb(x_, y_, width(), height()); }

void TonePad::setTone(double x, double y) {
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    moveThumb(isVisible());
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, QVariant(toneValueText(x_, y_)));
        QAccessible::updateAccessibility(&event);
    }
}

void TonePad::moveThumb(bool glide) {
    const QPointF target = thumbPoint();
    if (glide) {
        glideX_->start(target.x());
        glideY_->start(target.y());
    } else {
        glideX_->jumpTo(target.x());
        glideY_->jumpTo(target.y());
    }
}

void TonePad::resizeEvent(QResizeEvent*) { moveThumb(false); }

void TonePad::paintEvent(QPaintEvent*) {
    // The grid's cross marks the grid point the thumb is heading for; the disc glides there.
    const QPointF target = thumbPoint();
    const qreal ratio = devicePixelRatioF();
    if (target != gridThumb_ || grid_.size() != size() * ratio) {
        grid_ = QPixmap(size() * ratio);
        grid_.setDevicePixelRatio(ratio);
        grid_.fill(Qt::transparent);
        QPainter gridPainter(&grid_);
        ToneGridPainter(style_, target).paint(gridPainter, size());
        gridThumb_ = target;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, grid_);
    const QPointF thumb(glideX_->value(), glideY_->value());
    painter.setPen(QPen(QColor::fromRgba(theme::kWhite), 2));
    painter.setBrush(QColor::fromRgba(style_.thumb));
    painter.drawEllipse(thumb, 8, 8);
    paintFocusRingIfFocused(painter, *this, rect(), style_.radius - 1);
}

void TonePad::keyPressEvent(QKeyEvent* event) {
    const std::optional<QPointF> point = toneKeyPoint(event->key(), thumbPoint(), width(), height());
    if (!point) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit changed(point->x() / width(), point->y() / height());
    emit changeEnded();
}

void TonePad::report(QPointF pointer) {
    const QPointF point = snappedTonePoint(pointer, width(), height());
    dragPoint_ = point;
    emit changed(point.x() / width(), point.y() / height());
}

void TonePad::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) report(event->position());
}

void TonePad::mouseMoveEvent(QMouseEvent* event) {
    if (dragPoint_) report(event->position());
}

void TonePad::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragPoint_ || event->button() != Qt::LeftButton) return;
    const QPointF point = snappedTonePoint(*dragPoint_, width(), height());
    dragPoint_.reset();
    emit changed(point.x() / width(), point.y() / height());
    emit changeEnded();
}

QString TonePadAccessible::text(QAccessible::Text t) const {
    const auto* pad = static_cast<const TonePad*>(widget());
    if (t == QAccessible::Name) return QStringLiteral("Tone control");
    if (t == QAccessible::Value || t == QAccessible::Description) return toneValueText(pad->toneX(), pad->toneY());
    return QAccessibleWidget::text(t);
}

}  // namespace tocko::ui
