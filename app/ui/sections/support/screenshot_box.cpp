#include "app/ui/sections/support/screenshot_box.h"

#include "app/ui/style/theme.h"
#include "app/ui/widgets/control_state.h"
#include "app/ui/widgets/spinner.h"
#include "app/ui/widgets/focus_visibility.h"

#include <QFontMetrics>
#include <QPainter>

namespace tocko::ui {

const ScreenshotBoxStyle& ScreenshotBoxStyle::standard() {
    static const ScreenshotBoxStyle style{.ground = theme::kField,
                                          .hover = theme::kLine,
                                          .chosenOutline = theme::kAccentFaint,
                                          .text = theme::kInk,
                                          .placeholder = theme::kInkFaint,
                                          .square = theme::kSurface,
                                          .icon = theme::kInkMuted};
    return style;
}

ScreenshotBox::ScreenshotBox(QWidget* parent, const ScreenshotBoxStyle& style)
    : ControlButton(parent), style_(style), spinner_(new Spinner(this, 16)) {
    setObjectName(QStringLiteral("support-screenshot-picker"));
    setFont(theme::bodyFont());
    setFixedHeight(style.height);
    setFocusPolicy(Qt::StrongFocus);
    spinner_->hide();
    showState({}, false, false);
}

QString ScreenshotBox::shownText() const {
    return fileName_.isEmpty() ? QStringLiteral("Choose an image") : fileName_;
}

void ScreenshotBox::showState(const QString& fileName, bool picking, bool busy) {
    fileName_ = fileName;
    picking_ = picking;
    setEnabled(!busy);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    spinner_->setVisible(picking);
    const QString name = fileName.isEmpty() ? QStringLiteral("Screenshot: choose an image")
                                            : QStringLiteral("Screenshot: ") + fileName + QStringLiteral(", remove");
    setAccessibleName(name);
    setToolTip(name);
    update();
}

QRectF ScreenshotBox::squareRect() const {
    const qreal side = style_.squareSize;
    return QRectF(width() - side - (height() - side) / 2.0, (height() - side) / 2.0, side, side);
}

void ScreenshotBox::resizeEvent(QResizeEvent*) {
    const QRectF square = squareRect();
    spinner_->move(int(square.center().x() - spinner_->width() / 2.0),
                   int(square.center().y() - spinner_->height() / 2.0));
}

void ScreenshotBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool hovering = hovered() && isEnabled();
    painter.setBrush(QColor::fromRgba(hovering ? style_.hover : style_.ground));
    painter.setPen(fileName_.isEmpty() ? Qt::NoPen : QPen(QColor::fromRgba(style_.chosenOutline), 1.5));
    painter.drawRoundedRect(box, style_.radius, style_.radius);
    if (FocusVisibility::shown(*this)) paintFocusRing(painter, box, style_.radius);
    const QRectF square = squareRect();
    const qreal textLeft = theme::kSpace4;
    const QRectF textBox(textLeft, 0, square.left() - textLeft - theme::kSpace2, height());
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(fileName_.isEmpty() ? style_.placeholder : style_.text));
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font()).elidedText(shownText(), Qt::ElideRight, int(textBox.width())));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(style_.square));
    painter.drawRoundedRect(square, theme::kBadgeRadius, theme::kBadgeRadius);
    if (!picking_) {
        const QRectF icon = square.adjusted(7, 7, -7, -7);
        theme::paintIcon(painter, icon, fileName_.isEmpty() ? QStringLiteral("plus") : QStringLiteral("x"),
                         QColor::fromRgba(style_.icon));
    }
}

}  // namespace tocko::ui
