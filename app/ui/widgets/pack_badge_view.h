#pragma once
// The key badge, paint only: a rounded square in the given fill with the pack's key in near-black
// or white by the fill's luminance. The pack list's rows, the studio's badge and the typing test's
// switch summary all draw it through here.

#include <QRgb>

class QPainter;
class QRectF;
class QString;

namespace tocko::ui {

void paintPackBadge(QPainter& painter, const QRectF& box, const QString& key, QRgb fill);

}  // namespace tocko::ui
