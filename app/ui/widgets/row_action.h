#pragma once
// The mark at the right of a studio row: a check in the accent colour on the selected row, "•••"
// in grey on the others. Either way a click opens the row's menu.

#include <QAbstractButton>

namespace tocko::ui {

class RowAction : public QAbstractButton {
    Q_OBJECT
public:
    explicit RowAction(QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool selected() const { return selected_; }
    // "✓" or "•••", as drawn.
    QString mark() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool selected_ = false;
    bool hovered_ = false;
};

}  // namespace tocko::ui
