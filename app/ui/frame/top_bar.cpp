#include "app/ui/frame/top_bar.h"

#include "app/ui/frame/caption_button.h"
#include "app/ui/frame/tocko_logo.h"
#include "app/ui/style/theme.h"
#include "app/window/windows_window.h"

#include <QApplication>
#include <QCoroTask>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyleHints>

namespace tocko::ui {
namespace {

// The window actions' results are not waited for; a failed call leaves the window as it is.
QCoro::Task<> send(QCoro::Task<> (*action)()) {
    try {
        co_await action();
    } catch (...) {
    }
}

}  // namespace

TopBar::TopBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("top-bar"));
    setFixedHeight(theme::kTopBarHeight);
    setCursor(Qt::SizeAllCursor);
    // Pages scroll beneath the bar; its own ground hides them there.
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor::fromRgba(theme::kWindow));
    setPalette(ground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(theme::kSpace4, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TockoLogo(this));
    layout->addStretch(1);
    const struct {
        const char* label;
        const char* icon;
        QCoro::Task<> (*action)();
        bool close;
    } buttons[] = {
        {"Minimize", "minus", &WindowsWindow::minimize, false},
        {"Maximize or restore", "square", &WindowsWindow::toggleMaximize, false},
        {"Close", "x", &WindowsWindow::close, true},
    };
    for (const auto& button : buttons) {
        layout->addWidget(new WindowsCaptionButton(QString::fromLatin1(button.label), QString::fromLatin1(button.icon),
                                                   [action = button.action] { send(action); }, button.close, this));
    }
}

void TopBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressedAt_ = event->position();
}

void TopBar::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_) return;
    if ((event->position() - *pressedAt_).manhattanLength() < QApplication::styleHints()->startDragDistance()) return;
    pressedAt_.reset();
    send(&WindowsWindow::startDrag);
}

void TopBar::mouseReleaseEvent(QMouseEvent*) { pressedAt_.reset(); }

void TopBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressedAt_.reset();
    send(&WindowsWindow::toggleMaximize);
}

}  // namespace tocko::ui
