#include "app/ui/frame/side_rail.h"

#include "app/home/page_controller.h"
#include "app/ui/style/animation.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/focus_visibility.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tocko::ui {

const SideRailStyle& SideRailStyle::standard() {
    static const SideRailStyle style{.current = theme::kAccent, .other = theme::kInkFaint, .change = theme::kRailPill};
    return style;
}

SectionMarker::SectionMarker(int index, const SideRailStyle& style, QWidget* parent)
    : ControlButton(parent), style_(style), emphasis_(new Animation(this, style.change, [this](double) { update(); })) {
    const QString name = QStringLiteral("Go to section ") + QString::number(index + 1);
    setObjectName(QStringLiteral("section-marker-") + QString::number(index + 1));
    setAccessibleName(name);
    setToolTip(name);
    setCursor(Qt::PointingHandCursor);
    // The hit area is wider than the pill, so the thin marker is easy to reach.
    setFixedSize(24, style.longLength);
}

void SectionMarker::setCurrent(bool current) {
    if (isVisible()) {
        emphasis_->start(current ? 1.0 : 0.0);
    } else {
        emphasis_->jumpTo(current ? 1.0 : 0.0);
    }
}

double SectionMarker::emphasis() const { return emphasis_->value(); }

bool SectionMarker::changing() const { return emphasis_->running(); }

void SectionMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = emphasis_->value();
    const qreal length = style_.shortLength + (style_.longLength - style_.shortLength) * t;
    const QColor other = QColor::fromRgba(style_.other);
    const QColor current = QColor::fromRgba(style_.current);
    const QColor colour = QColor::fromRgbF(other.redF() + (current.redF() - other.redF()) * t,
                                           other.greenF() + (current.greenF() - other.greenF()) * t,
                                           other.blueF() + (current.blueF() - other.blueF()) * t);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QRectF pill((width() - style_.width) / 2.0, (height() - length) / 2.0, style_.width, length);
    painter.drawRoundedRect(pill, style_.width / 2.0, style_.width / 2.0);
    if (FocusVisibility::shown(*this)) paintFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), theme::kBadgeRadius);
}

SideRail::SideRail(QWidget* parent, const SideRailStyle& style) : QWidget(parent) {
    setObjectName(QStringLiteral("side-rail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(style.gap);
    for (int index = 0; index < PageController::kPageCount; ++index) {
        auto* marker = new SectionMarker(index, style, this);
        connect(marker, &QAbstractButton::clicked, this, [this, index] { emit selected(index); });
        layout->addWidget(marker);
        markers_.push_back(marker);
    }
    setCurrent(0);
}

void SideRail::setCurrent(int index) {
    for (int i = 0; i < markers_.size(); ++i) markers_[i]->setCurrent(i == index);
}

}  // namespace tocko::ui
