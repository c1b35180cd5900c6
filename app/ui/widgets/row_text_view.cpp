#include "app/ui/widgets/row_text_view.h"

#include "app/ui/style/theme.h"

#include <QPainter>

namespace tocko::ui {

void paintRowText(QPainter& painter, qreal left, qreal right, int rowHeight, const QString& name, const QString& line) {
    const QRectF nameBox(left, rowHeight / 2.0 - 19, right - left, 20);
    const QRectF lineBox(left, rowHeight / 2.0 + 1, right - left, 18);
    painter.setFont(theme::bodyFont());
    painter.setPen(QColor::fromRgba(theme::kInk));
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(name, Qt::ElideRight, int(nameBox.width())));
    painter.setFont(theme::subtitleFont());
    painter.setPen(QColor::fromRgba(theme::kInkMuted));
    painter.drawText(lineBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(line, Qt::ElideRight, int(lineBox.width())));
}

}  // namespace tocko::ui
