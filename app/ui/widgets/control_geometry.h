#pragma once
// The arithmetic of the custom controls, apart from their widgets, so that tables of cases can
// check it without a window: rail values from the pointer, the tone pad's grid and snapping, the
// texts read to assistive technology, and the badge's text colour.

#include <QPointF>
#include <QRgb>
#include <QString>

#include <optional>

namespace tocko::ui {

// Rails. A vertical rail counts from its bottom: value = clamp(1 - y / height); none when the rail
// has no height. A horizontal rail counts from its left edge.
std::optional<double> verticalRailValue(double pointerY, double height);
double horizontalRailValue(double pointerX, double width);
// The value one accessibility step (0.05) up or down, kept within 0..1.
double steppedRailValue(double value, int direction);
// The value a rail key leads to: 5 % a step with the arrow keys (Right and Up raise it), 25 % with
// Page Up and Page Down, the ends with Home and End; none for any other key.
std::optional<double> railKeyValue(int key, double value);
// "N percent" with N the value in percent, rounded to the nearest whole number.
QString percentText(double value);

// The tone pad's grid: columns every 18 from 18, rows every 18 from 34, the last row less than 24
// above the bottom edge.
inline constexpr double kToneGridStep = 18.0;
inline constexpr double kToneFirstColumn = 18.0;
inline constexpr double kToneFirstRow = 34.0;
struct ToneGrid {
    double lastColumn;  // x of the right-most column
    double lastRow;     // y of the bottom row
};
ToneGrid toneGrid(double width, double height);
// The grid line nearest to v between the first and last lines; halves round away from the first.
double snapToGrid(double v, double first, double last);
// The pad point of a value pair (x, y in 0..1), on its nearest grid point.
QPointF toneThumb(double x, double y, double width, double height);
// The grid point under the pointer.
QPointF snappedTonePoint(QPointF pointer, double width, double height);
// The pad point one grid step from `thumb` in the arrow key's direction, kept on the grid; none for
// any other key.
std::optional<QPointF> toneKeyPoint(int key, QPointF thumb, double width, double height);
// "A percent crisp, B percent brilliant": A = x in percent, B = (1 - y) in percent.
QString toneValueText(double x, double y);

// Relative luminance of an sRGB colour (0..1), from linearised components.
double relativeLuminance(QRgb color);
// A badge's text colour on this fill: near-black from luminance 0.45 up, white below.
QRgb badgeTextColor(QRgb fill);

}  // namespace tocko::ui
