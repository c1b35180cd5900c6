#pragma once
// TockoHorizontalRail: the horizontal level control of the Settings section. A 6-px grey track
// filled with the accent colour from the left, its icon at the left end. Disabled, it is drawn at
// 42 % opacity and ignores the pointer, the keys and accessibility actions, but still reads its
// value. With the focus it draws the outline and moves by the rail keys (railKeyValue).

#include "app/ui/widgets/slider_accessible.h"

#include <QString>
#include <QWidget>

namespace tocko::ui {

struct HorizontalRailStyle {
    QRgb track;
    QRgb fill;
    QRgb knob;
    QRgb icon;
    int trackHeight = 6;
    int knobSize = 14;
    qreal disabledOpacity = 0.42;
    static const HorizontalRailStyle& standard();
};

class TockoHorizontalRail : public QWidget, public AccessibleRail {
    Q_OBJECT
public:
    TockoHorizontalRail(const QString& elementKey, const QString& label, const QString& icon, int iconSize,
                        QWidget* parent = nullptr, const HorizontalRailStyle& style = HorizontalRailStyle::standard());

    void setValue(double value);
    void setActive(bool active);
    double value() const { return value_; }
    bool active() const { return active_; }
    // Where the track starts: right of the icon. Pointer values count from here.
    QRectF trackRect() const;

    double railValue() const override { return value_; }
    QString railLabel() const override { return label_; }
    bool railActionsEnabled() const override { return active_; }
    void railStep(int direction) override;

    QSize sizeHint() const override { return {240, 28}; }

signals:
    void changed(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(double pointerX);

    const HorizontalRailStyle& style_;
    QString label_;
    QString icon_;
    int iconSize_;
    double value_ = 0;
    bool active_ = true;
    bool dragging_ = false;
};

}  // namespace tocko::ui
