#pragma once
// Resizing the frameless window from its edges: pressing within 8 pixels of an edge or a corner
// hands the resize to the window manager (QWindow::startSystemResize), and hovering there shows
// the matching resize cursor. A maximised window has no border to pull.

#include <QObject>
#include <QPointF>
#include <QSize>
#include <Qt>

class QWidget;

namespace tocko::host {

inline constexpr int kResizeBorderPx = 8;

// The edges a point in a window of this size is close enough to pull; none in the interior.
Qt::Edges resizeEdgesAt(QPointF point, QSize windowSize, int border = kResizeBorderPx);
// The cursor that shows those edges: horizontal, vertical or one of the two diagonals.
Qt::CursorShape resizeCursorFor(Qt::Edges edges);

class ResizeBorder : public QObject {
    Q_OBJECT
public:
    // Watches window's native window, which must exist.
    explicit ResizeBorder(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCursorFor(Qt::Edges edges);

    QWidget& window_;
    Qt::Edges hovered_;
};

}  // namespace tocko::host
