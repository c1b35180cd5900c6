#include "app/ui/widgets/pack_row.h"

#include "app/ui/widgets/control_geometry.h"
#include "app/ui/widgets/spinner.h"
#include "app/ui/style/theme.h"

#include <QPainter>

namespace tocko::ui {
namespace {
constexpr int kBadge = 36;
constexpr int kMark = 18;
}  // namespace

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

PackRow::PackRow(int position, QWidget* parent)
    : SelectableRow(QStringLiteral("sound-pack-") + QString::number(position), true, parent), position_(position),
      spinner_(new Spinner(this)) {
    spinner_->hide();
}

QString PackRow::accessibleText() const { return pack_ ? pack_->name + QStringLiteral(", ") + pack_->kind : QString(); }

void PackRow::setPack(const SoundPackPtr& pack, bool selected, bool loading) {
    if (pack == pack_ && selected == this->selected() && loading == loading_) return;
    pack_ = pack;
    loading_ = loading;
    setSelected(selected);
    spinner_->setVisible(loading_);
    update();
}

void PackRow::paintEvent(QPaintEvent*) {
    if (!pack_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGround(painter);
    const int pad = theme::kSpace3;
    const QRectF badge(pad, (height() - kBadge) / 2.0, kBadge, kBadge);
    paintPackBadge(painter, badge, pack_->key, selected() ? theme::kAccent : pack_->color);

    const qreal textLeft = badge.right() + theme::kSpace3;
    const qreal textRight = width() - pad - kMark - theme::kSpace3;
    const QRectF nameBox(textLeft, height() / 2.0 - 19, textRight - textLeft, 20);
    const QRectF kindBox(textLeft, height() / 2.0 + 1, textRight - textLeft, 18);
    painter.setFont(theme::bodyFont());
    painter.setPen(QColor::fromRgba(theme::kInk));
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(pack_->name, Qt::ElideRight, int(nameBox.width())));
    painter.setFont(theme::subtitleFont());
    painter.setPen(QColor::fromRgba(theme::kInkMuted));
    painter.drawText(kindBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(pack_->kind, Qt::ElideRight, int(kindBox.width())));

    if (selected() && !loading_) {
        theme::paintIcon(painter, QRectF(width() - pad - kMark, (height() - kMark) / 2.0, kMark, kMark),
                         QStringLiteral("check"), QColor::fromRgba(theme::kAccent));
    }
    paintFocus(painter);
}

void PackRow::resizeEvent(QResizeEvent*) {
    spinner_->move(width() - theme::kSpace3 - kMark, (height() - kMark) / 2);
}

}  // namespace tocko::ui
