#pragma once
// TonePad: the two-dimensional tone control on its dark ground. The thumb sits on the nearest
// point of an 18-px dot grid; a press or drag reports that grid point divided by the pad's size
// (`changed`), the end of a drag reports it once more and then `changeEnded`. With the focus it
// draws the outline and each arrow key moves the thumb one grid point, reported as a whole change.
//
// ToneGridPainter draws the ground, the dot grid with the highlighted cross through the thumb and
// the corner captions; the pad repaints only when the thumb reaches another grid point.

#include <QAccessibleWidget>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <optional>

class QPainter;

namespace tocko::ui {

class Animation;

struct TonePadStyle {
    QRgb ground;
    QRgb outline;
    QRgb dot;
    QRgb highlight;
    QRgb thumb;
    QRgb caption;
    int radius = 16;
    static const TonePadStyle& standard();
};

class ToneGridPainter {
public:
    ToneGridPainter(const TonePadStyle& style, QPointF thumb) : style_(style), thumb_(thumb) {}
    void paint(QPainter& painter, QSizeF size) const;

private:
    const TonePadStyle& style_;
    QPointF thumb_;
};

class TonePad : public QWidget {
    Q_OBJECT
public:
    explicit TonePad(QWidget* parent = nullptr, const TonePadStyle& style = TonePadStyle::standard());

    void setTone(double x, double y);
    double toneX() const { return x_; }
    double toneY() const { return y_; }
    // The thumb's grid point for the current values and size.
    QPointF thumbPoint() const;

signals:
    void changed(double x, double y);
    void changeEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(QPointF pointer);
    void moveThumb(bool glide);

    const TonePadStyle& style_;
    double x_;
    double y_;
    std::optional<QPointF> dragPoint_;  // the point of the drag under way
    Animation* glideX_;
    Animation* glideY_;
    // The grid as last painted, drawn again only for another grid point or size.
    QPixmap grid_;
    QPointF gridThumb_{-1, -1};
};

// "Tone control", reading "A percent crisp, B percent brilliant"; no actions.
class TonePadAccessible : public QAccessibleWidget {
public:
    explicit TonePadAccessible(TonePad* pad) : QAccessibleWidget(pad, QAccessible::Slider) {}
    QString text(QAccessible::Text t) const override;
};

}  // namespace tocko::ui
