#pragma once
// A label in one of the theme's text colours: every caption, title and note of the screens.

#include <QRgb>

class QFont;
class QLabel;
class QString;
class QWidget;

namespace tocko::ui {

QLabel* themedLabel(const QString& text, const QFont& font, QRgb color, QWidget* parent);

}  // namespace tocko::ui
