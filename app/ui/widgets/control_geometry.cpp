#include "app/ui/widgets/control_geometry.h"

#include "app/ui/style/theme.h"

#include <QtCore/qnamespace.h>

#include <algorithm>
#include <cmath>

namespace tocko::ui {

std::optional<double> verticalRailValue(double pointerY, double height) {
    if (height <= 0) return std::nullopt;
    return std::clamp(1.0 - pointerY / height, 0.0, 1.0);
}

double horizontalRailValue(double pointerX, double width) {
    if (width <= 0) return 0.0;
    return std::clamp(pointerX / width, 0.0, 1.0);
}

double steppedRailValue(double value, int direction) { return std::clamp(value + 0.05 * direction, 0.0, 1.0); }

std::optional<double> railKeyValue(int key, double value) {
    const auto moved = [value](double by) { return std::clamp(value + by, 0.0, 1.0); };
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Up: return moved(0.05);
    case Qt::Key_Left:
    case Qt::Key_Down: return moved(-0.05);
    case Qt::Key_PageUp: return moved(0.25);
    case Qt::Key_PageDown: return moved(-0.25);
    case Qt::Key_Home: return 0.0;
    case Qt::Key_End: return 1.0;
    default: return std::nullopt;
    }
}

QString percentText(double value) {
    return QString::number(static_cast<long long>(std::llround(value * 100.0))) + QStringLiteral(" percent");
}

ToneGrid toneGrid(double width, double height) {
    return {std::floor((width - kToneFirstColumn) / kToneGridStep) * kToneGridStep,
            std::floor((height - 24.0 - 0.001 - kToneFirstRow) / kToneGridStep) * kToneGridStep + kToneFirstRow};
}

double snapToGrid(double v, double first, double last) {
    const double clamped = std::clamp(v, first, last);
    // std::round takes halves away from zero, and (clamped - first) is never negative.
    const double k = std::round((clamped - first) / kToneGridStep);
    return std::clamp(first + k * kToneGridStep, first, last);
}

QPointF toneThumb(double x, double y, double width, double height) {
    const ToneGrid grid = toneGrid(width, height);
    return {snapToGrid(x * width, kToneFirstColumn, grid.lastColumn),
            snapToGrid(y * height, kToneFirstRow, grid.lastRow)};
}

QPointF snappedTonePoint(QPointF pointer, double width, double height) {
    const ToneGrid grid = toneGrid(width, height);
    return {snapToGrid(pointer.x(), kToneFirstColumn, grid.lastColumn),
            snapToGrid(pointer.y(), kToneFirstRow, grid.lastRow)};
}

std::optional<QPointF> toneKeyPoint(int key, QPointF thumb, double width, double height) {
    QPointF step;
    switch (key) {
    case Qt::Key_Left: step = {-kToneGridStep, 0}; break;
    case Qt::Key_Right: step = {kToneGridStep, 0}; break;
    case Qt::Key_Up: step = {0, -kToneGridStep}; break;
    case Qt::Key_Down: step = {0, kToneGridStep}; break;
    default: return std::nullopt;
    }
    return snappedTonePoint(thumb + step, width, height);
}

QString toneValueText(double x, double y) {
    return QString::number(std::llround(x * 100.0)) + QStringLiteral(" percent crisp, ") +
           QString::number(std::llround((1.0 - y) * 100.0)) + QStringLiteral(" percent brilliant");
}

double relativeLuminance(QRgb color) {
    const auto linear = [](int component) {
        const double c = component / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(color)) + 0.7152 * linear(qGreen(color)) + 0.0722 * linear(qBlue(color));
}

QRgb badgeTextColor(QRgb fill) { return relativeLuminance(fill) >= 0.45 ? theme::kInk : theme::kWhite; }

}  // namespace tocko::ui
