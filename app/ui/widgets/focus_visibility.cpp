#include "app/ui/widgets/focus_visibility.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace tocko::ui {
namespace {
FocusVisibility* watcher = nullptr;
}  // namespace

void FocusVisibility::install() {
    if (watcher || !qApp) return;
    watcher = new FocusVisibility(qApp);
    qApp->installEventFilter(watcher);
}

bool FocusVisibility::shown(const QWidget& widget) {
    install();
    return widget.hasFocus() && watcher && watcher->keyboard_;
}

bool FocusVisibility::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        setKeyboard(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        setKeyboard(false);
        break;
    case QEvent::FocusIn: {
        // Focus moved by Tab or a shortcut shows; by a click hides; by the window's activation, a
        // closing popup or the program keeps what the last input said.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            setKeyboard(true);
        else if (reason == Qt::MouseFocusReason)
            setKeyboard(false);
        break;
    }
    default:
        break;
    }
    return false;
}

void FocusVisibility::setKeyboard(bool keyboard) {
    if (keyboard == keyboard_) return;
    keyboard_ = keyboard;
    if (QWidget* focused = QApplication::focusWidget()) focused->update();
}

}  // namespace tocko::ui
