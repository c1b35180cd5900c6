#include "app/ui/sections/typing/switch_summary.h"

#include "app/ui/style/theme.h"
#include "app/ui/style/themed_label.h"
#include "app/ui/widgets/pack_badge_view.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tocko::ui {
namespace {

constexpr int kBadge = 44;

}  // namespace

SwitchSummary::SwitchSummary(QWidget* parent)
    : QWidget(parent), name_(themedLabel(QString(), theme::bodyFont(), theme::kInk, this)) {
    setObjectName(QStringLiteral("typing-switch"));
    auto* texts = new QVBoxLayout(this);
    texts->setContentsMargins(kBadge + theme::kSpace3, 0, 0, 0);
    texts->setSpacing(2);
    texts->addStretch(1);
    texts->addWidget(themedLabel(QStringLiteral("SWITCH"), theme::captionFont(), theme::kInkMuted, this));
    texts->addWidget(name_);
    texts->addStretch(1);
    setMinimumHeight(kBadge);
}

void SwitchSummary::setPack(const QString& key, const QString& name) {
    key_ = key;
    name_->setText(name);
    setAccessibleName(QStringLiteral("Switch ") + name);
    update();
}

void SwitchSummary::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPackBadge(painter, QRectF(0, (height() - kBadge) / 2.0, kBadge, kBadge), key_, theme::kAccent);
}

}  // namespace tocko::ui
