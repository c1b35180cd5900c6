#pragma once
// The eight palette colours as circles, wrapped over as many rows as the width needs. The chosen
// colour's circle wears a dark ring that glides to a newly tapped circle in 120 ms; a colour
// outside the palette shows no ring until a circle is tapped.

#include "app/ui/style/animation.h"
#include "app/ui/widgets/control_state.h"

#include <QWidget>

#include <cstdint>

namespace tocko::ui {

class ColorSwatch : public ControlButton {
    Q_OBJECT
public:
    ColorSwatch(const QString& key, std::uint32_t color, QWidget* parent = nullptr);
    std::uint32_t color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t color_;
};

class ColorPalette : public QWidget {
    Q_OBJECT
public:
    // `keyPrefix` + the colour's ARGB value in decimal names each circle.
    ColorPalette(const QString& keyPrefix, std::uint32_t current, QWidget* parent = nullptr);

    std::uint32_t chosen() const { return chosen_; }
    // The ringed circle's index, or -1 when the chosen colour is not in the palette.
    int ringed() const;
    const QList<ColorSwatch*>& swatches() const { return swatches_; }
    bool ringMoving() const { return ring_.running(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {8 * 48, heightForWidth(8 * 48)}; }

signals:
    void chosenChanged(std::uint32_t color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(int index);
    QPointF centreOf(int index) const;

    QList<ColorSwatch*> swatches_;
    std::uint32_t chosen_;
    int from_ = -1;
    Animation ring_;  // 0 at the previous circle, 1 at the chosen one
};

}  // namespace tocko::ui
