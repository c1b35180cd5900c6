#pragma once
// Tabular figures by hand: the typeface's digits are proportional and Qt cannot switch on its
// tabular variant, so each digit is drawn centred in a cell as wide as the widest digit; any other
// character keeps its own advance. Numbers that change then keep every glyph in place.

#include <QFont>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace tocko::ui {

// Where each character of `text` starts, from 0, and (last) where the text ends.
QVector<qreal> tabularPositions(const QFont& font, const QString& text);
qreal tabularWidth(const QFont& font, const QString& text);
// Draws `text` in the painter's font and pen, centred horizontally and vertically in `box`.
void drawTabularText(QPainter& painter, const QRectF& box, const QString& text);

}  // namespace tocko::ui
