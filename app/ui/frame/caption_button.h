#pragma once
// WindowsCaptionButton: one of the top bar's window buttons (minimise, maximise or restore, close).
// Its label is its tooltip and its accessible name; hover and press tint it grey, or red for close.

#include "app/ui/widgets/control_state.h"

#include <functional>

namespace tocko::ui {

struct CaptionButtonStyle {
    QColor hover;
    QColor pressed;
    QRgb icon;
    QRgb iconOnTint;
    int width = 46;
    int iconSize = 16;
    static const CaptionButtonStyle& standard();
    static const CaptionButtonStyle& close();
};

class WindowsCaptionButton : public ControlButton {
    Q_OBJECT
public:
    WindowsCaptionButton(const QString& label, const QString& icon, std::function<void()> action, bool closeButton,
                         QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CaptionButtonStyle& style_;
    QString icon_;
};

}  // namespace tocko::ui
