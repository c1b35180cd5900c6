#include "app/ui/widgets/pack_row.h"

#include "app/ui/style/theme.h"
#include "app/ui/widgets/pack_badge_view.h"
#include "app/ui/widgets/row_text_view.h"
#include "app/ui/widgets/spinner.h"

#include <QPainter>

namespace tocko::ui {
namespace {
constexpr int kBadge = 36;
constexpr int kMark = 18;
}  // namespace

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
    paintRowText(painter, textLeft, textRight, height(), pack_->name, pack_->kind);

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
