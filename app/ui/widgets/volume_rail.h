#pragma once
// TockoVolumeRail: the vertical level control. A grey track filled with the accent colour from the
// bottom up to the value, its icon near the bottom. It keeps no value of its own: a press or drag
// reports the value under the pointer (`changed`), the end of the drag `changeEnded`, and the owner
// shows the result with setValue. With the focus it draws the outline; each rail key
// (railKeyValue) reports its value and the end of a change.

#include "app/ui/widgets/slider_accessible.h"

#include <QString>
#include <QWidget>

namespace tocko::ui {

struct VolumeRailStyle {
    QRgb track;
    QRgb fill;
    QRgb icon;
    QRgb iconOnFill;
    int iconSize = 20;
    static const VolumeRailStyle& standard();
};

class TockoVolumeRail : public QWidget, public AccessibleRail {
    Q_OBJECT
public:
    TockoVolumeRail(const QString& elementKey, const QString& label, const QString& icon, QWidget* parent = nullptr,
                    const VolumeRailStyle& style = VolumeRailStyle::standard());

    void setValue(double value);
    double value() const { return value_; }
    const QString& label() const { return label_; }

    double railValue() const override { return value_; }
    QString railLabel() const override { return label_; }
    bool railActionsEnabled() const override { return true; }
    // One step of 0.05 up or down, reported as a change without an end.
    void railStep(int direction) override;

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
    void report(double pointerY);
    void placeFill();

    const VolumeRailStyle& style_;
    QString label_;
    QString icon_;
    QWidget* fill_;
    double value_ = 0;
    bool dragging_ = false;
};

}  // namespace tocko::ui
