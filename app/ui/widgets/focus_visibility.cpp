#include "app/ui/widgets/focus_visibility.h"

#include <QApplication>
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

// The input itself decides, not the focus event's reason: Qt moves the focus "by Tab" also when the
// focused control is hidden (a page turned by the wheel), and a closing popup or the window's
// activation says nothing of how the user works.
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
