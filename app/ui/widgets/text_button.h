#pragma once
// TextButton: the 40-tall button of the sections, filled (accent ground, white text) or plain text
// (accent text, no ground), with an optional Lucide icon before its label. Hover and press tint it;
// disabled it fades. Its accessible name is its label, as Qt's own button interface reads it.

#include "app/ui/widgets/control_state.h"

#include <QString>

namespace tocko::ui {

struct TextButtonStyle {
    QRgb ground;  // fully transparent for a text button
    QRgb ink;
    int height = 40;
    int radius = 12;
    int iconSize = 16;
    int padding = 16;
    qreal disabledOpacity = 0.42;
    static const TextButtonStyle& filled();
    static const TextButtonStyle& plain();
};

class TextButton : public ControlButton {
    Q_OBJECT
public:
    TextButton(const QString& elementKey, const QString& label, const QString& icon, const TextButtonStyle& style,
               QWidget* parent = nullptr);

    // Changes what the button shows; the same label keeps the accessible name as it was.
    void setLabel(const QString& label, const QString& icon);
    const QString& icon() const { return icon_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TextButtonStyle& style_;
    QString icon_;
};

}  // namespace tocko::ui
