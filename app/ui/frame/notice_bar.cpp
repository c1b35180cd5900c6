#include "app/ui/frame/notice_bar.h"

#include "app/ui/style/theme.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace tocko::ui {
namespace {
constexpr int kMaxWidth = 560;
constexpr int kBottomGap = 16;
}  // namespace

NoticeBar::NoticeBar(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), action_(new QPushButton(this)), close_(new QPushButton(this)) {
    setObjectName(QStringLiteral("notice-bar"));
    setAccessibleName(QStringLiteral("Notice"));
    label_->setObjectName(QStringLiteral("notice-text"));
    label_->setFont(theme::noticeFont());
    label_->setWordWrap(true);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(theme::kWhite));
    label_->setPalette(palette);

    const QString light = QColor::fromRgba(theme::kAccentLight).name();
    action_->setObjectName(QStringLiteral("notice-action"));
    action_->setFont(theme::fontOf(14, QFont::Bold));
    action_->setCursor(Qt::PointingHandCursor);
    action_->setFlat(true);
    action_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0 4px; }").arg(light));
    close_->setObjectName(QStringLiteral("notice-dismiss"));
    close_->setToolTip(QStringLiteral("Dismiss"));
    close_->setAccessibleName(QStringLiteral("Dismiss"));
    close_->setText(QStringLiteral("✕"));
    close_->setFont(theme::fontOf(13, QFont::Bold));
    close_->setCursor(Qt::PointingHandCursor);
    close_->setFlat(true);
    close_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0 2px; }")
                              .arg(QColor::fromRgba(theme::kInkFaint).name()));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(theme::kSpace4 + 4, theme::kSpace3, theme::kSpace3, theme::kSpace3);
    layout->setSpacing(theme::kSpace3);
    layout->addWidget(label_, 1);
    layout->addWidget(action_);
    layout->addWidget(close_);

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &NoticeBar::dismiss);
    connect(close_, &QPushButton::clicked, this, &NoticeBar::dismiss);
    connect(action_, &QPushButton::clicked, this, [this] {
        std::optional<NoticeAction> action = std::move(pending_);
        dismiss();
        if (action && action->run) action->run();
    });
    hide();
}

QString NoticeBar::text() const { return label_->text(); }

void NoticeBar::showNotice(const Notice& notice) {
    label_->setText(notice.text);
    pending_ = notice.action;
    action_->setVisible(notice.action.has_value());
    if (notice.action) action_->setText(notice.action->label);
    timer_.stop();
    lifetime_ = notice.duration;
    if (notice.duration) timer_.start(static_cast<int>(notice.duration->count()));
    reposition();
    show();
    raise();
    QAccessibleEvent alert(label_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void NoticeBar::dismiss() {
    timer_.stop();
    pending_.reset();
    hide();
}

void NoticeBar::reposition() {
    if (!parentWidget()) return;
    const int available = parentWidget()->width() - 2 * theme::kSpace6;
    const int width = std::min(kMaxWidth, available);
    layout()->activate();
    const int height = std::max(48, layout()->heightForWidth(width));
    setGeometry((parentWidget()->width() - width) / 2, parentWidget()->height() - kBottomGap - height, width, height);
}

void NoticeBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(theme::kInk));
    painter.drawRoundedRect(rect(), theme::kButtonRadius, theme::kButtonRadius);
}

}  // namespace tocko::ui
