#include "host/resize_border.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace tocko::host {

Qt::Edges resizeEdgesAt(QPointF point, QSize windowSize, int border) {
    Qt::Edges edges;
    if (point.x() < border) edges |= Qt::LeftEdge;
    if (point.x() >= windowSize.width() - border) edges |= Qt::RightEdge;
    if (point.y() < border) edges |= Qt::TopEdge;
    if (point.y() >= windowSize.height() - border) edges |= Qt::BottomEdge;
    return edges;
}

Qt::CursorShape resizeCursorFor(Qt::Edges edges) {
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool fallingDiagonal = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        return fallingDiagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal) return Qt::SizeHorCursor;
    if (vertical) return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

ResizeBorder::ResizeBorder(QWidget& window) : QObject(&window), window_(window) {
    window_.windowHandle()->installEventFilter(this);
}

bool ResizeBorder::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Leave) {
        showCursorFor({});
        return false;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool resizable = !window_.isMaximized() && !window_.isFullScreen();
    const Qt::Edges edges = resizable ? resizeEdgesAt(mouse->position(), window_.size()) : Qt::Edges{};
    if (type == QEvent::MouseMove) {
        if (mouse->buttons() == Qt::NoButton) showCursorFor(edges);
        return false;
    }
    if (!edges || mouse->button() != Qt::LeftButton) return false;
    // Taken from the content: a press on the border is the window's, not the page's.
    static_cast<QWindow*>(watched)->startSystemResize(edges);
    return true;
}

void ResizeBorder::showCursorFor(Qt::Edges edges) {
    if (edges == hovered_) return;
    hovered_ = edges;
    // Set on the top-level widget, the content under it inherits it.
    if (edges)
        window_.setCursor(resizeCursorFor(edges));
    else
        window_.unsetCursor();
}

}  // namespace tocko::host
