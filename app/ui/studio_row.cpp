#include "app/ui/studio_row.h"

#include "app/ui/studio_pack_badge.h"
#include "app/ui/studio_row_action.h"
#include "app/ui/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tocko::ui {
namespace {
constexpr int kPad = theme::kSpace3;
}  // namespace

StudioRow::StudioRow(const QString& key, bool interactive, QWidget* parent)
    : QWidget(parent), badge_(new StudioPackBadge(this)) {
    setObjectName(key);
    setMinimumHeight(60);
    if (!interactive) return;
    action_ = new StudioRowAction(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(action_, &QAbstractButton::clicked, this, &StudioRow::menuRequested);
}

void StudioRow::setContent(const StudioRowContent& content) {
    const bool selectionChanged = content.selected != content_.selected;
    content_ = content;
    badge_->setPack(content_.pack, content_.color);
    if (action_) action_->setSelected(content_.selected);
    setAccessibleName(accessibleText());
    update();
    if (selectionChanged && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void StudioRow::paintEvent(QPaintEvent*) {
    if (!content_.pack) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0, 2, 0, -2);
    if (content_.selected || (hovered_ && interactive())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(content_.selected ? QColor::fromRgba(theme::kTonal) : theme::hoverOverlay());
        painter.drawRoundedRect(box, theme::kButtonRadius, theme::kButtonRadius);
    }
    const qreal textLeft = badge_->geometry().right() + 1 + theme::kSpace3;
    const qreal textRight = (action_ ? action_->x() : width() - kPad) - theme::kSpace2;
    const QRectF nameBox(textLeft, height() / 2.0 - 19, textRight - textLeft, 20);
    const QRectF lineBox(textLeft, height() / 2.0 + 1, textRight - textLeft, 18);
    painter.setFont(theme::bodyFont());
    painter.setPen(QColor::fromRgba(theme::kInk));
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(content_.name, Qt::ElideRight, int(nameBox.width())));
    painter.setFont(theme::subtitleFont());
    painter.setPen(QColor::fromRgba(theme::kInkMuted));
    painter.drawText(lineBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(content_.line, Qt::ElideRight, int(lineBox.width())));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgba(theme::kAccent), 2));
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), theme::kButtonRadius, theme::kButtonRadius);
    }
}

void StudioRow::resizeEvent(QResizeEvent*) {
    badge_->move(kPad, (height() - badge_->height()) / 2);
    if (action_) action_->move(width() - kPad + 4 - action_->width(), (height() - action_->height()) / 2);
}

void StudioRow::mousePressEvent(QMouseEvent* event) { event->accept(); }

void StudioRow::mouseReleaseEvent(QMouseEvent* event) {
    if (interactive() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated();
}

void StudioRow::keyPressEvent(QKeyEvent* event) {
    if (interactive() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
        emit activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StudioRow::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void StudioRow::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

QString StudioRowAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return row()->accessibleText();
    return QAccessibleWidget::text(t);
}

QAccessible::State StudioRowAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = row()->interactive();
    state.selected = row()->content().selected;
    return state;
}

QStringList StudioRowAccessible::actionNames() const {
    return row()->interactive() ? QStringList{pressAction()} : QStringList{};
}

void StudioRowAccessible::doAction(const QString& name) {
    if (name == pressAction() && row()->interactive()) emit row()->activated();
}

}  // namespace tocko::ui
