#pragma once
// The support form's screenshot box: the chosen file's name (cut with an ellipsis) or "Choose an
// image", and at its right a small square with a plus, a cross once a file is chosen, or a spinner
// while the file dialog is open. Outlined in a faint accent with a file, light grey under the
// pointer; while busy it ignores taps and shows the basic cursor.

#include "app/ui/widgets/control_state.h"

namespace tocko::ui {

class Spinner;

struct ScreenshotBoxStyle {
    QRgb ground;
    QRgb hover;
    QRgb chosenOutline;
    QRgb text;
    QRgb placeholder;
    QRgb square;
    QRgb icon;
    int height = 44;
    int radius = 12;
    int squareSize = 28;
    static const ScreenshotBoxStyle& standard();
};

class ScreenshotBox : public ControlButton {
    Q_OBJECT
public:
    explicit ScreenshotBox(QWidget* parent = nullptr, const ScreenshotBoxStyle& style = ScreenshotBoxStyle::standard());

    // `fileName` empty: no file chosen.
    void showState(const QString& fileName, bool picking, bool busy);
    QString shownText() const;

    QSize sizeHint() const override { return {200, style_.height}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF squareRect() const;

    const ScreenshotBoxStyle& style_;
    QString fileName_;
    bool picking_ = false;
    Spinner* spinner_;
};

}  // namespace tocko::ui
