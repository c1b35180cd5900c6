#include "app/ui/widgets/row_menu.h"

#include "app/ui/style/pop_motion.h"
#include "app/ui/style/theme.h"

#include <QCoroSignal>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tocko::ui {
namespace {
constexpr int kShadowRoom = 8;
}  // namespace

RowMenuItem::RowMenuItem(const RowMenuEntry& entry, QWidget* parent) : ControlButton(parent), entry_(entry) {
    setObjectName(QStringLiteral("menu-") + entry_.value);
    setText(entry_.label);
    setAccessibleName(entry_.label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(40);
}

void RowMenuItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (hovered() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? theme::pressedOverlay() : theme::hoverOverlay());
        painter.drawRoundedRect(box, theme::kBadgeRadius, theme::kBadgeRadius);
    }
    const QColor colour = QColor::fromRgba(entry_.destructive ? theme::kDestructive : theme::kInk);
    const QRectF icon(theme::kSpace3, (height() - 16) / 2.0, 16, 16);
    theme::paintIcon(painter, icon, entry_.icon, colour);
    painter.setPen(colour);
    painter.setFont(theme::bodyFont());
    painter.drawText(box.adjusted(icon.right() + theme::kSpace3, 0, -theme::kSpace3, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, entry_.label);
}

RowMenu::RowMenu(const QList<RowMenuEntry>& entries, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      entries_(new QWidget(this)), motion_(new PopMotion(entries_, theme::kMenuPop, [this] { update(); })) {
    setObjectName(QStringLiteral("studio-menu"));
    setAttribute(Qt::WA_TranslucentBackground);
    connect(motion_, &PopMotion::closed, this, &RowMenu::gone);
    // The entries move as one (the motion's content); the card under them is painted here.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(entries_);
    auto* layout = new QVBoxLayout(entries_);
    layout->setContentsMargins(kShadowRoom + theme::kSpace1, kShadowRoom + theme::kSpace1, kShadowRoom + theme::kSpace1,
                               kShadowRoom + theme::kSpace1 + 4);
    layout->setSpacing(0);
    for (const RowMenuEntry& entry : entries) {
        auto* item = new RowMenuItem(entry, entries_);
        connect(item, &QAbstractButton::clicked, this, [this, value = entry.value] { finish(value); });
        layout->addWidget(item);
    }
}

QList<RowMenuItem*> RowMenu::items() const { return findChildren<RowMenuItem*>(); }

QCoro::Task<std::optional<QString>> RowMenu::choose(QWidget* anchor, QList<RowMenuEntry> entries) {
    const QPointer<QWidget> opener = anchor;
    QPointer<RowMenu> menu = new RowMenu(entries, anchor->window());
    menu->adjustSize();
    const QPoint corner = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    menu->move(corner.x() - menu->width() + kShadowRoom, corner.y() - kShadowRoom + theme::kSpace1);
    menu->show();
    menu->motion_->open();
    if (!menu->items().isEmpty()) menu->items().front()->setFocus();
    auto answer = qCoro(menu.data(), &RowMenu::finished);
    const QString value = co_await std::move(answer);
    if (menu) menu->deleteLater();
    // The keyboard goes back where it was, so Tab carries on from the row's mark.
    if (opener) opener->setFocus(Qt::PopupFocusReason);
    if (value.isEmpty()) co_return std::nullopt;
    co_return value;
}

void RowMenu::finish(const QString& value) {
    if (finished_) return;
    finished_ = true;
    value_ = value;
    // Closed by the system (a click elsewhere): already gone.
    if (!isVisible()) {
        gone();
        return;
    }
    motion_->close();
}

void RowMenu::gone() {
    hide();
    emit finished(value_);
}

void RowMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF card = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom - 2, -kShadowRoom, -kShadowRoom - 4);
    motion_->apply(painter, card);
    theme::paintCard(painter, card, theme::kButtonRadius);
}

void RowMenu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        focusNextPrevChild(event->key() == Qt::Key_Down);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        finish({});
        return;
    }
    QWidget::keyPressEvent(event);
}

void RowMenu::hideEvent(QHideEvent*) { finish({}); }

}  // namespace tocko::ui
