#pragma once
// The behaviour every row of a pack or profile list shares: a click or Space/Return asks to select
// it (`activated`), hovering tints it, the selected row has the tonal ground, focus draws the
// accent outline; a screen reader sees a selectable list item named "<name>, <line>". A row that
// does not react (a placeholder) takes no focus, no click and no action.

#include "app/ui/widgets/control_state.h"

#include <QAccessibleWidget>
#include <QWidget>

class QPainter;

namespace tocko::ui {

class SelectableRow : public Hoverable<QWidget> {
    Q_OBJECT
public:
    SelectableRow(const QString& key, bool interactive, QWidget* parent);

    bool interactive() const { return interactive_; }
    bool selected() const { return selected_; }
    // What a screen reader hears.
    virtual QString accessibleText() const = 0;
    // Loading, for a screen reader's "busy".
    virtual bool busy() const { return false; }

    QSize sizeHint() const override { return {320, 60}; }

signals:
    void activated();

protected:
    // Takes a new selection, and tells assistive technology when it changed.
    void setSelected(bool selected);
    // The ground under the row's content: tonal when selected, a tint while hovered.
    void paintGround(QPainter& painter) const;
    // The accent outline while the row has the keyboard focus.
    void paintFocus(QPainter& painter) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF groundRect() const;

    bool interactive_;
    bool selected_ = false;
};

class SelectableRowAccessible : public QAccessibleWidget {
public:
    explicit SelectableRowAccessible(SelectableRow* row) : QAccessibleWidget(row, QAccessible::ListItem) {}
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

private:
    SelectableRow* row() const { return static_cast<SelectableRow*>(widget()); }
};

}  // namespace tocko::ui
