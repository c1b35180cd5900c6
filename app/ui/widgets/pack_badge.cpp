#include "app/ui/widgets/pack_badge.h"

#include "app/ui/widgets/pack_badge_view.h"

#include <QPainter>

namespace tocko::ui {

PackBadge::PackBadge(QWidget* parent) : QWidget(parent) {
    setFixedSize(36, 36);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PackBadge::setPack(const SoundPackPtr& pack, std::optional<std::uint32_t> color) {
    const QRgb fill = color.value_or(pack->color);
    const QString key = QStringLiteral("pack-badge-") + pack->id;
    if (key == objectName() && pack->key == key_ && fill == fill_) return;
    setObjectName(key);
    key_ = pack->key;
    fill_ = fill;
    update();
}

void PackBadge::paintEvent(QPaintEvent*) {
    if (key_.isEmpty()) return;
    QPainter painter(this);
    paintPackBadge(painter, rect(), key_, fill_);
}

}  // namespace tocko::ui
