#pragma once
// WindowsCaptionButton: one of the top bar's window buttons (minimise, maximise or restore, close).
// Its label is its tooltip and its accessible name; hover and press tint it grey, or red for close.

#include <QAbstractButton>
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

class WindowsCaptionButton : public QAbstractButton {
    Q_OBJECT
public:
    WindowsCaptionButton(const QString& label, const QString& icon, std::function<void()> action, bool closeButton,
                         QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const CaptionButtonStyle& style_;
    QString icon_;
    bool hovered_ = false;
};

}  // namespace tocko::ui
