#include "app/ui/sections/studio/list_row.h"

#include "app/ui/style/theme.h"
#include "app/ui/widgets/pack_badge.h"
#include "app/ui/widgets/row_action.h"
#include "app/ui/widgets/row_text_view.h"

#include <QPainter>

namespace tocko::ui {
namespace {
constexpr int kPad = theme::kSpace3;
}  // namespace

ListRow::ListRow(const QString& key, bool interactive, QWidget* parent)
    : SelectableRow(key, interactive, parent), badge_(new PackBadge(this)) {
    if (!interactive) return;
    action_ = new RowAction(this);
    connect(action_, &QAbstractButton::clicked, this, &ListRow::menuRequested);
}

void ListRow::setContent(const ListRowContent& content) {
    content_ = content;
    badge_->setPack(content_.pack, content_.color);
    if (action_) action_->setSelected(content_.selected);
    setSelected(content_.selected);
    update();
}

void ListRow::paintEvent(QPaintEvent*) {
    if (!content_.pack) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGround(painter);
    const qreal textLeft = badge_->geometry().right() + 1 + theme::kSpace3;
    const qreal textRight = (action_ ? action_->x() : width() - kPad) - theme::kSpace2;
    paintRowText(painter, textLeft, textRight, height(), content_.name, content_.line);
    paintFocus(painter);
}

void ListRow::resizeEvent(QResizeEvent*) {
    badge_->move(kPad, (height() - badge_->height()) / 2);
    if (action_) action_->move(width() - kPad + 4 - action_->width(), (height() - action_->height()) / 2);
}

}  // namespace tocko::ui
