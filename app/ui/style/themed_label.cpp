#include "app/ui/style/themed_label.h"

#include <QLabel>

namespace tocko::ui {

QLabel* themedLabel(const QString& text, const QFont& font, QRgb color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    label->setPalette(palette);
    return label;
}

}  // namespace tocko::ui
