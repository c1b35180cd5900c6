#include "app/ui/style/tabular_figures.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace tocko::ui {
namespace {

qreal digitCell(const QFontMetricsF& metrics) {
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit) widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

}  // namespace

QVector<qreal> tabularPositions(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    QVector<qreal> positions{0};
    for (const QChar c : text) positions << positions.back() + (c.isDigit() ? cell : metrics.horizontalAdvance(c));
    return positions;
}

qreal tabularWidth(const QFont& font, const QString& text) { return tabularPositions(font, text).back(); }

void drawTabularText(QPainter& painter, const QRectF& box, const QString& text) {
    const QFontMetricsF metrics(painter.font());
    const QVector<qreal> positions = tabularPositions(painter.font(), text);
    const qreal left = box.left() + (box.width() - positions.back()) / 2.0;
    const qreal baseline = box.top() + (box.height() - metrics.height()) / 2.0 + metrics.ascent();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qreal advance = metrics.horizontalAdvance(text.at(i));
        // A digit sits in the middle of its cell.
        const qreal x = left + positions[i] + (positions[i + 1] - positions[i] - advance) / 2.0;
        painter.drawText(QPointF(x, baseline), QString(text.at(i)));
    }
}

}  // namespace tocko::ui
