#include "app/ui/widgets/spinner.h"

#include "app/ui/style/theme.h"

#include <QPainter>
#include <QTimerEvent>

namespace tocko::ui {

Spinner::Spinner(QWidget* parent, int size) : QWidget(parent) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Loading"));
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(QColor::fromRgba(theme::kTonal), 2.5));
    painter.drawEllipse(ring);
    painter.setPen(QPen(QColor::fromRgba(theme::kAccent), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, -angle_ * 16, 100 * 16);
}

// 30 steps a second: smooth enough for a ring this small, and no timer at all while hidden.
void Spinner::showEvent(QShowEvent*) {
    if (!timer_) timer_ = startTimer(33);
}

void Spinner::hideEvent(QHideEvent*) {
    if (timer_) killTimer(timer_);
    timer_ = 0;
}

void Spinner::timerEvent(QTimerEvent*) {
    angle_ = (angle_ + 12) % 360;
    update();
}

}  // namespace tocko::ui
