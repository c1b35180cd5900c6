#pragma once
// SideRail: five section markers in a column at the window's right edge. Each is a pill, long and
// accent for the current section and short and grey otherwise, changing over 250 ms; a tap asks
// the pager to move there. Each marker is a button named "Go to section N", taking the focus with
// Tab and drawing the focus outline around its hit area.

#include "app/ui/widgets/control_state.h"

#include <QVector>
#include <QWidget>

namespace tocko::ui {

class Animation;

struct SideRailStyle {
    QRgb current;
    QRgb other;
    int width = 6;
    int shortLength = 14;
    int longLength = 36;
    int gap = 2;  // between marker hit areas, which are as tall as a long pill
    std::chrono::milliseconds change;
    static const SideRailStyle& standard();
};

class SectionMarker : public ControlButton {
    Q_OBJECT
public:
    SectionMarker(int index, const SideRailStyle& style, QWidget* parent);
    void setCurrent(bool current);
    // 0 short and grey .. 1 long and accent, as the animation passes.
    double emphasis() const;
    // The pill is growing or shrinking.
    bool changing() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SideRailStyle& style_;
    Animation* emphasis_;
};

class SideRail : public QWidget {
    Q_OBJECT
public:
    explicit SideRail(QWidget* parent = nullptr, const SideRailStyle& style = SideRailStyle::standard());
    void setCurrent(int index);
    SectionMarker* marker(int index) const { return markers_.at(index); }

signals:
    void selected(int index);

private:
    QVector<SectionMarker*> markers_;
};

}  // namespace tocko::ui
