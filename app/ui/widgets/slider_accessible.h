#pragma once
// What a screen reader learns of a rail: a slider named by its label, its value as "N percent",
// and, while the rail is enabled, increase and decrease actions of 0.05 whose descriptions read
// the value they lead to.

#include <QAccessibleWidget>
#include <QString>

class QWidget;

namespace tocko::ui {

// The side of a rail that its accessible interface reads and acts on.
class AccessibleRail {
public:
    virtual ~AccessibleRail() = default;
    virtual double railValue() const = 0;
    virtual QString railLabel() const = 0;
    virtual bool railActionsEnabled() const = 0;
    virtual void railStep(int direction) = 0;
};

// QAccessibleWidget answers the action questions already; the value interface is ours.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    SliderAccessible(QWidget* widget, AccessibleRail& rail);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    AccessibleRail& rail_;
};

// Tells assistive technology that the rail's value changed.
void notifySliderValue(QWidget* widget, double value);

}  // namespace tocko::ui
