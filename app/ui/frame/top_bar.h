#pragma once
// TopBar: across the top of the window, the drag area with the logo (a drag moves the window, a
// double click maximises or restores it) and the three caption buttons.

#include <QWidget>

namespace tocko::ui {

class TopBar : public QWidget {
    Q_OBJECT
public:
    explicit TopBar(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::optional<QPointF> pressedAt_;
};

}  // namespace tocko::ui
