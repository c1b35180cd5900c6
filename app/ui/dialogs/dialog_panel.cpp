#include "app/ui/dialogs/dialog_panel.h"

#include "app/ui/style/pop_motion.h"
#include "app/ui/style/theme.h"

#include <QApplication>
#include <QCoroSignal>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tocko::ui {
namespace {
constexpr int kWindowMargin = 16;
}  // namespace

DialogPanel::DialogPanel(QWidget* window, const QString& key, int panelWidth)
    : QWidget(window), panel_(new QWidget(this)), body_(new QVBoxLayout(panel_)), panelWidth_(panelWidth),
      motion_(new PopMotion(panel_, theme::kDialogPop, [this] { update(); })) {
    setObjectName(key);
    connect(motion_, &PopMotion::closed, this, &DialogPanel::gone);
    body_->setContentsMargins(theme::kCardPadding, theme::kCardPadding, theme::kCardPadding, theme::kCardPadding);
    body_->setSpacing(theme::kSpace3);
    window->installEventFilter(this);
    hide();
}

namespace {

QLabel* label(const QString& text, const QFont& font, QRgb colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
    return label;
}

}  // namespace

QLabel* DialogPanel::addCaption(const QString& text) {
    QLabel* caption = label(text, theme::captionFont(), theme::kInkMuted, panel_);
    body_->addWidget(caption);
    return caption;
}

QLabel* DialogPanel::addTitle(const QString& text) {
    QLabel* title = label(text, theme::fontOf(20, QFont::Bold), theme::kInk, panel_);
    title->setObjectName(objectName() + QStringLiteral("-title"));
    body_->addWidget(title);
    setAccessibleName(text);
    return title;
}

QLabel* DialogPanel::addMessage(const QString& text) {
    QLabel* message = label(text, theme::fontOf(14, QFont::Normal), theme::kInkMuted, panel_);
    body_->addWidget(message);
    return message;
}

QCoro::Task<bool> DialogPanel::run(QWidget* first) {
    QPointer<DialogPanel> self(this);
    open_ = true;
    opener_ = QApplication::focusWidget();
    place();
    show();
    raise();
    motion_->open();
    if (first) first->setFocus(Qt::PopupFocusReason);
    auto answer = qCoro(this, &DialogPanel::closed);
    const bool confirmed = co_await std::move(answer);
    co_return self && confirmed;
}

void DialogPanel::confirm() { close(true); }

void DialogPanel::dismiss() { close(false); }

void DialogPanel::close(bool confirmed) {
    if (!open_) return;
    open_ = false;
    confirmed_ = confirmed;
    // What the user does while it fades goes to the page again, not to the answer already given.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (opener_ && opener_->isVisible()) opener_->setFocus(Qt::PopupFocusReason);
    opener_.clear();
    motion_->close();
}

void DialogPanel::gone() {
    hide();
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    emit closed(confirmed_);
}

void DialogPanel::place() {
    setGeometry(parentWidget()->rect());
    const int width = std::min(panelWidth_, this->width() - 2 * kWindowMargin);
    panel_->setFixedWidth(width);
    // A palette wraps into more rows when the panel is narrow: ask the height for this width.
    const int wanted = panel_->hasHeightForWidth() ? panel_->heightForWidth(width) : panel_->sizeHint().height();
    const int height = std::min(wanted, this->height() - 2 * kWindowMargin);
    panel_->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void DialogPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor scrim = theme::scrim();
    scrim.setAlphaF(scrim.alphaF() * static_cast<float>(motion_->progress()));
    painter.fillRect(rect(), scrim);
    motion_->apply(painter, panel_->geometry());
    theme::paintCard(painter, panel_->geometry(), theme::kCardRadius);
}

void DialogPanel::mousePressEvent(QMouseEvent* event) {
    if (!panel_->geometry().contains(event->position().toPoint())) dismiss();
}

void DialogPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool DialogPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
    return false;
}

// Tab walks the dialog's own controls round and round, never the page below.
bool DialogPanel::focusNextPrevChild(bool next) {
    QWidget* current = focusWidget();
    QWidget* candidate = current;
    for (int guard = 0; guard < 256 && candidate; ++guard) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate == current) break;
        if (panel_->isAncestorOf(candidate) && candidate->isVisible() && candidate->isEnabled() &&
            (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

}  // namespace tocko::ui
