#pragma once
// A small square button of the studio's title rows: an icon on a tinted ground, its tooltip its
// accessible name. While busy it shows the progress ring instead of the icon and takes no clicks.

#include "app/ui/widgets/control_state.h"

namespace tocko::ui {

class Spinner;

struct IconButtonStyle {
    QRgb ground;
    QRgb icon;
    int size;
    int iconSize;
    static const IconButtonStyle& tonal();  // accent on the tonal ground
    static const IconButtonStyle& grey();   // ink on the field grey
};

class IconButton : public ControlButton {
    Q_OBJECT
public:
    IconButton(const QString& key, const QString& label, const QString& icon, const IconButtonStyle& style,
               QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool busy() const { return busy_; }
    QSize sizeHint() const override { return {style_.size, style_.size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const IconButtonStyle& style_;
    QString icon_;
    Spinner* spinner_;
    bool busy_ = false;
};

}  // namespace tocko::ui
