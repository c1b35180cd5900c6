#pragma once
// The text of a list row, paint only: the name in ink above a grey line, each cut with an ellipsis
// to the room between `left` and `right`, the pair centred on the row's middle. The pack list's
// rows and the studio's rows draw it through here.

#include <QtGlobal>

class QPainter;
class QString;

namespace tocko::ui {

void paintRowText(QPainter& painter, qreal left, qreal right, int rowHeight, const QString& name, const QString& line);

}  // namespace tocko::ui
