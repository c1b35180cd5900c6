#pragma once
// TockoRail: the level control of the Sounds and Settings sections, one for both orientations.
// Vertical, it is the volume's pill: a grey track filled with the accent colour from the bottom up
// to the value, its icon inside near the bottom. Horizontal, it is a thin track filled from the
// left with a knob at the value and its icon at the left end.
//
// It keeps no value of its own: a press or drag reports the value under the pointer (`changed`),
// letting go `changeEnded`, and the owner shows the result with setValue. With the focus it draws
// the outline; each rail key (railKeyValue) reports its value and the end of a change. Inactive,
// it is drawn at 42 % opacity, is passed over by Tab and ignores the pointer, the keys and
// accessibility actions, but still reads its value.

#include "app/ui/widgets/slider_accessible.h"

#include <QRgb>
#include <QString>
#include <QWidget>

namespace tocko::ui {

// How a rail is drawn.
struct RailView {
    QRgb track;
    QRgb fill;
    QRgb knob;        // horizontal only
    QRgb icon;
    QRgb iconOnFill;  // vertical only: the icon once the fill covers it
    int iconSize;
    int trackThickness = 6;  // horizontal only: the vertical track is the whole rail
    int knobSize = 14;
    qreal inactiveOpacity = 0.42;
    // The volume's pill and the Settings rails, with this icon size.
    static RailView volume();
    static RailView line(int iconSize);
};

class TockoRail : public QWidget, public AccessibleRail {
    Q_OBJECT
public:
    TockoRail(Qt::Orientation orientation, const RailView& view, const QString& elementKey, const QString& label,
              const QString& icon, QWidget* parent = nullptr);

    void setValue(double value);
    void setActive(bool active);
    double value() const { return value_; }
    bool active() const { return active_; }
    Qt::Orientation orientation() const { return orientation_; }
    // The track, in the rail's coordinates: pointer values count along it.
    QRectF trackRect() const;

    double railValue() const override { return value_; }
    QString railLabel() const override { return label_; }
    bool railActionsEnabled() const override { return active_; }
    // One step of 0.05 up or down, reported as a change without an end.
    void railStep(int direction) override;

    QSize sizeHint() const override;

signals:
    void changed(double value);
    void changeEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(QPointF pointer);
    void placeIndicator();
    void paintVertical(QPainter& painter) const;
    void paintHorizontal(QPainter& painter) const;

    const Qt::Orientation orientation_;
    const RailView view_;
    QString label_;
    QString icon_;
    // The vertical rail's fill as an element of its own ("volume-indicator"): the rail paints it,
    // the child only marks where it is for tests and assistive technology.
    QWidget* indicator_ = nullptr;
    double value_ = 0;
    bool active_ = true;
    bool dragging_ = false;
};

}  // namespace tocko::ui
