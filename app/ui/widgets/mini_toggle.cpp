#include "app/ui/widgets/mini_toggle.h"

#include "app/ui/style/animation.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/control_state.h"
#include "app/ui/widgets/focus_visibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tocko::ui {

const MiniToggleStyle& MiniToggleStyle::standard() {
    static const MiniToggleStyle style{.on = theme::kAccent, .off = theme::kLine, .knob = theme::kWhite,
                                       .slide = theme::kToggleSlide};
    return style;
}

TockoMiniToggle::TockoMiniToggle(const QString& elementKey, const QString& name, QWidget* parent,
                                 const MiniToggleStyle& style)
    : QWidget(parent), style_(style), name_(name),
      slide_(new Animation(this, style.slide, [this](double) { update(); }, QEasingCurve::InOutCubic)) {
    setObjectName(elementKey);
    setAccessibleName(QStringLiteral("Enable ") + name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void TockoMiniToggle::setValue(bool value) {
    if (value == value_) return;
    value_ = value;
    // Before the first paint the switch takes its place at once instead of sliding there.
    if (isVisible()) {
        slide_->start(value ? 1.0 : 0.0);
    } else {
        slide_->jumpTo(value ? 1.0 : 0.0);
    }
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void TockoMiniToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = slide_->value();
    const QColor off = QColor::fromRgba(style_.off);
    const QColor on = QColor::fromRgba(style_.on);
    const QColor ground = QColor::fromRgbF(off.redF() + (on.redF() - off.redF()) * t,
                                           off.greenF() + (on.greenF() - off.greenF()) * t,
                                           off.blueF() + (on.blueF() - off.blueF()) * t);
    const QRectF pill(style_.focusRoom, style_.focusRoom, style_.width, style_.height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    const qreal inset = (style_.height - style_.knobSize) / 2.0;
    const qreal travel = style_.width - style_.knobSize - 2 * inset;
    painter.setBrush(QColor::fromRgba(style_.knob));
    painter.drawEllipse(QRectF(pill.left() + inset + travel * t, pill.top() + inset, style_.knobSize, style_.knobSize));
    if (FocusVisibility::shown(*this)) paintFocusRing(painter, pill.adjusted(-3, -3, 3, 3), pill.height() / 2 + 3);
}

void TockoMiniToggle::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TockoMiniToggle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) toggle();
}

void TockoMiniToggle::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
        toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

MiniToggleAccessible::MiniToggleAccessible(TockoMiniToggle* toggle) : QAccessibleWidget(toggle, QAccessible::Button) {}

TockoMiniToggle* MiniToggleAccessible::toggle() const { return static_cast<TockoMiniToggle*>(widget()); }

QString MiniToggleAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return QStringLiteral("Enable ") + toggle()->name();
    return QAccessibleWidget::text(t);
}

QAccessible::State MiniToggleAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = toggle()->value();
    return state;
}

QStringList MiniToggleAccessible::actionNames() const { return {toggleAction(), pressAction()}; }

void MiniToggleAccessible::doAction(const QString& name) {
    if (name == toggleAction() || name == pressAction()) toggle()->toggle();
}

}  // namespace tocko::ui
