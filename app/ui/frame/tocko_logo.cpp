#include "app/ui/frame/tocko_logo.h"

#include "app/ui/style/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSvgRenderer>

namespace tocko::ui {
namespace {
constexpr int kMark = 22;
}

TockoLogo::TockoLogo(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("TockoTap"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize TockoLogo::sizeHint() const {
    const QFontMetrics bold(theme::fontOf(17, QFont::ExtraBold));
    const QFontMetrics plain(theme::fontOf(17, QFont::Medium));
    return {kMark + theme::kSpace2 + bold.horizontalAdvance(QStringLiteral("tocko")) +
                plain.horizontalAdvance(QStringLiteral("tap")) + 2,
            theme::kTopBarHeight};
}

void TockoLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    static QSvgRenderer mark(QStringLiteral(":/tocko/logo.svg"));
    mark.render(&painter, QRectF(0, (height() - kMark) / 2.0, kMark, kMark));
    const QFont bold = theme::fontOf(17, QFont::ExtraBold);
    const QFont plain = theme::fontOf(17, QFont::Medium);
    const qreal x = kMark + theme::kSpace2;
    const QFontMetricsF metrics(bold);
    const qreal baseline = (height() + metrics.ascent() - metrics.descent()) / 2.0;
    painter.setFont(bold);
    painter.setPen(QColor::fromRgba(theme::kInk));
    painter.drawText(QPointF(x, baseline), QStringLiteral("tocko"));
    painter.setFont(plain);
    painter.setPen(QColor::fromRgba(theme::kInkMuted));
    painter.drawText(QPointF(x + metrics.horizontalAdvance(QStringLiteral("tocko")), baseline), QStringLiteral("tap"));
}

}  // namespace tocko::ui
