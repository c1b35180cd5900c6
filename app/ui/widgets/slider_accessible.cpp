#include "app/ui/widgets/slider_accessible.h"

#include "app/ui/widgets/control_geometry.h"

#include <QWidget>

#include <cmath>

namespace tocko::ui {

SliderAccessible::SliderAccessible(QWidget* widget, AccessibleRail& rail)
    : QAccessibleWidget(widget, QAccessible::Slider), rail_(rail) {}

void* SliderAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString SliderAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return rail_.railLabel();
    if (t == QAccessible::Value) return percentText(rail_.railValue());
    return QAccessibleWidget::text(t);
}

QAccessible::State SliderAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // A disabled rail still reads its label and value; it only takes no actions.
    state.disabled = !rail_.railActionsEnabled();
    return state;
}

// The value interface speaks in percent, as the value text does.
QVariant SliderAccessible::currentValue() const { return std::round(rail_.railValue() * 100.0); }
void SliderAccessible::setCurrentValue(const QVariant&) {}
QVariant SliderAccessible::maximumValue() const { return 100.0; }
QVariant SliderAccessible::minimumValue() const { return 0.0; }
QVariant SliderAccessible::minimumStepSize() const { return 5.0; }

QStringList SliderAccessible::actionNames() const {
    if (!rail_.railActionsEnabled()) return {};
    return {increaseAction(), decreaseAction()};
}

QString SliderAccessible::localizedActionDescription(const QString& name) const {
    const int direction = name == increaseAction() ? 1 : name == decreaseAction() ? -1 : 0;
    if (direction == 0) return {};
    return (direction > 0 ? QStringLiteral("Increase to ") : QStringLiteral("Decrease to ")) +
           percentText(steppedRailValue(rail_.railValue(), direction));
}

void SliderAccessible::doAction(const QString& name) {
    if (!rail_.railActionsEnabled()) return;
    if (name == increaseAction()) rail_.railStep(1);
    if (name == decreaseAction()) rail_.railStep(-1);
}

void notifySliderValue(QWidget* widget, double value) {
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(widget, QVariant(std::round(value * 100.0)));
    QAccessible::updateAccessibility(&event);
}

}  // namespace tocko::ui
