#include "app/ui/pack_row.h"

#include "app/ui/control_geometry.h"
#include "app/ui/spinner.h"
#include "app/ui/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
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

PackRow::PackRow(int position, QWidget* parent) : QWidget(parent), position_(position), spinner_(new Spinner(this)) {
    setObjectName(QStringLiteral("sound-pack-") + QString::number(position));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(60);
    spinner_->hide();
}

void PackRow::setPack(const SoundPackPtr& pack, bool selected, bool loading) {
    const bool selectionChanged = selected != selected_;
    if (pack == pack_ && !selectionChanged && loading == loading_) return;
    pack_ = pack;
    selected_ = selected;
    loading_ = loading;
    setAccessibleName(pack_->name + QStringLiteral(", ") + pack_->kind);
    spinner_->setVisible(loading_);
    update();
    if (selectionChanged && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void PackRow::paintEvent(QPaintEvent*) {
    if (!pack_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0, 2, 0, -2);
    if (selected_ || hovered_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected_ ? QColor::fromRgba(theme::kTonal) : theme::hoverOverlay());
        painter.drawRoundedRect(box, theme::kButtonRadius, theme::kButtonRadius);
    }
    const int pad = theme::kSpace3;
    const QRectF badge(pad, (height() - kBadge) / 2.0, kBadge, kBadge);
    paintPackBadge(painter, badge, pack_->key, selected_ ? theme::kAccent : pack_->color);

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

    if (selected_ && !loading_) {
        theme::paintIcon(painter, QRectF(width() - pad - kMark, (height() - kMark) / 2.0, kMark, kMark),
                         QStringLiteral("check"), QColor::fromRgba(theme::kAccent));
    }
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgba(theme::kAccent), 2));
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), theme::kButtonRadius, theme::kButtonRadius);
    }
}

void PackRow::resizeEvent(QResizeEvent*) {
    spinner_->move(width() - theme::kSpace3 - kMark, (height() - kMark) / 2);
}

void PackRow::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PackRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit activated(position_);
}

void PackRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
        emit activated(position_);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PackRow::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void PackRow::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

QString PackRowAccessible::text(QAccessible::Text t) const {
    const SoundPackPtr& pack = row()->pack();
    if (t == QAccessible::Name && pack) return pack->name + QStringLiteral(", ") + pack->kind;
    return QAccessibleWidget::text(t);
}

QAccessible::State PackRowAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    state.selected = row()->selected();
    state.busy = row()->loading();
    return state;
}

QStringList PackRowAccessible::actionNames() const { return {pressAction()}; }

void PackRowAccessible::doAction(const QString& name) {
    if (name == pressAction()) emit row()->activated(row()->position());
}

}  // namespace tocko::ui
