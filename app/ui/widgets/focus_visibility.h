#pragma once
// Whether the focus outline shows: only while the user works the screens from the keyboard. A click
// or the window's own first focus draws none (a fresh window would otherwise wear an outline on its
// first control, and every clicked button would keep one); any key pressed (Tab, an arrow, a
// shortcut) brings it back on the control that has the focus. One watcher for the whole application,
// since the last input decides for every control alike.

#include <QObject>

class QWidget;

namespace tocko::ui {

class FocusVisibility : public QObject {
public:
    // Installs the watcher on the application once; later calls do nothing.
    static void install();
    // The widget has the focus and the outline is to be drawn.
    static bool shown(const QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    void setKeyboard(bool keyboard);

    bool keyboard_ = false;
};

}  // namespace tocko::ui
