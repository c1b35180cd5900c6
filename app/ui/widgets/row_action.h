#pragma once
// The mark at the right of a studio row: a check in the accent colour on the selected row, "•••"
// in grey on the others. Either way a click opens the row's menu.

#include "app/ui/widgets/control_state.h"

namespace tocko::ui {

class RowAction : public ControlButton {
    Q_OBJECT
public:
    explicit RowAction(QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool selected() const { return selected_; }
    // "✓" or "•••", as drawn.
    QString mark() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_ = false;
};

}  // namespace tocko::ui
