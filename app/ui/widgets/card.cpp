#include "app/ui/widgets/card.h"

#include "app/ui/style/theme.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace tocko::ui {

namespace {

// The shadow reaches below and around the card; the margins keep it inside the widget.
constexpr int kShadowRoom = 8;
// The ground is kept as a small card whose middle rows and columns are alike and stretched to any
// size: its corners and edges hold the rounding and the shadow (radius 20, spread 5, drop 10,
// inside the 8-px room), which reach at most 37 px in from the widget's edge.
constexpr int kSliceEdge = 48;
constexpr int kSliceMiddle = 8;
constexpr int kSliceSide = 2 * kSliceEdge + kSliceMiddle;

// One axis of the nine slices: where each of the three pieces comes from in the ground and goes
// to in the widget. A widget no larger than the ground is drawn from it unstretched.
struct Span {
    int from, to, fromLength, toLength;
};

std::array<Span, 3> slices(int length, int groundLength) {
    if (length <= groundLength) return {Span{0, 0, length, length}, Span{length, length, 0, 0}, Span{length, length, 0, 0}};
    return {Span{0, 0, kSliceEdge, kSliceEdge},
            Span{kSliceEdge, kSliceEdge, kSliceMiddle, length - 2 * kSliceEdge},
            Span{kSliceEdge + kSliceMiddle, length - kSliceEdge, kSliceEdge, kSliceEdge}};
}

}  // namespace

Card::Card(QWidget* parent) : QWidget(parent) { setCompact(false); }

void Card::setCompact(bool compact) {
    const int padding = (compact ? theme::kCardPaddingCompact : theme::kCardPadding) + kShadowRoom;
    setContentsMargins(padding, padding, padding, padding);
    layoutContent();
}

void Card::resizeEvent(QResizeEvent*) { layoutContent(); }

void Card::paintEvent(QPaintEvent*) {
    // The shadow's layered rounded shapes cost milliseconds to fill, and a control inside the card
    // repaints the card beneath it on every change: the ground is drawn once and kept, as nine
    // slices, so that a card the size of the window keeps kilobytes rather than a megabyte.
    const qreal ratio = devicePixelRatioF();
    const QSize groundSize(std::min(width(), kSliceSide), std::min(height(), kSliceSide));
    if (ground_.size() != groundSize * ratio) {
        ground_ = QPixmap(groundSize * ratio);
        ground_.setDevicePixelRatio(ratio);
        ground_.fill(Qt::transparent);
        QPainter groundPainter(&ground_);
        theme::paintCard(groundPainter, QRectF(QPointF(0, 0), groundSize)
                                            .adjusted(kShadowRoom, kShadowRoom - 2, -kShadowRoom, -kShadowRoom - 4));
    }
    QPainter painter(this);
    for (const Span& column : slices(width(), groundSize.width())) {
        for (const Span& row : slices(height(), groundSize.height())) {
            if (column.toLength <= 0 || row.toLength <= 0) continue;
            painter.drawPixmap(QRectF(column.to, row.to, column.toLength, row.toLength), ground_,
                               QRectF(column.from * ratio, row.from * ratio, column.fromLength * ratio,
                                      row.fromLength * ratio));
        }
    }
}

}  // namespace tocko::ui
