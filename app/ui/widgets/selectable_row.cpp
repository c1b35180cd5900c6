#include "app/ui/widgets/selectable_row.h"

#include "app/ui/style/theme.h"
#include "app/ui/widgets/focus_visibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tocko::ui {

SelectableRow::SelectableRow(const QString& key, bool interactive, QWidget* parent)
    : Hoverable<QWidget>(parent), interactive_(interactive) {
    setObjectName(key);
    setMinimumHeight(60);
    if (!interactive) return;
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void SelectableRow::setSelected(bool selected) {
    setAccessibleName(accessibleText());
    if (selected == selected_) return;
    selected_ = selected;
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

QRectF SelectableRow::groundRect() const { return QRectF(rect()).adjusted(0, 2, 0, -2); }

void SelectableRow::paintGround(QPainter& painter) const {
    if (!selected_ && !(hovered() && interactive_)) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected_ ? QColor::fromRgba(theme::kTonal) : theme::hoverOverlay());
    painter.drawRoundedRect(groundRect(), theme::kButtonRadius, theme::kButtonRadius);
}

void SelectableRow::paintFocus(QPainter& painter) const {
    if (FocusVisibility::shown(*this)) paintFocusRing(painter, groundRect().adjusted(1, 1, -1, -1), theme::kButtonRadius);
}

void SelectableRow::mousePressEvent(QMouseEvent* event) { event->accept(); }

void SelectableRow::mouseReleaseEvent(QMouseEvent* event) {
    if (interactive_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated();
}

void SelectableRow::keyPressEvent(QKeyEvent* event) {
    if (interactive_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
        emit activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString SelectableRowAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return row()->accessibleText();
    return QAccessibleWidget::text(t);
}

QAccessible::State SelectableRowAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = row()->interactive();
    state.selected = row()->selected();
    state.busy = row()->busy();
    return state;
}

QStringList SelectableRowAccessible::actionNames() const {
    return row()->interactive() ? QStringList{pressAction()} : QStringList{};
}

void SelectableRowAccessible::doAction(const QString& name) {
    if (name == pressAction() && row()->interactive()) emit row()->activated();
}

}  // namespace tocko::ui
