#include "app/ui/widgets/pack_badge_view.h"

#include "app/ui/style/theme.h"
#include "app/ui/widgets/control_geometry.h"

#include <QPainter>

namespace tocko::ui {

void paintPackBadge(QPainter& painter, const QRectF& box, const QString& key, QRgb fill) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(fill));
    painter.drawRoundedRect(box, theme::kBadgeRadius, theme::kBadgeRadius);
    painter.setPen(QColor::fromRgba(badgeTextColor(fill)));
    painter.setFont(theme::fontOf(key.size() > 2 ? 11 : 14, QFont::Bold));
    painter.drawText(box, Qt::AlignCenter, key);
    painter.restore();
}

}  // namespace tocko::ui
