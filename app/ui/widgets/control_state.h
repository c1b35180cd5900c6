#pragma once
// What every hand-drawn control paints from besides its own value: whether the pointer is over it
// (Hoverable, kept from the enter and leave events, each a repaint), whether it is pressed
// (QAbstractButton::isDown) and whether it has the keyboard focus, drawn by paintFocusRing while
// the user works from the keyboard (FocusVisibility).
// Every such control takes the focus with Tab and acts on Space and Return.

#include <QAbstractButton>
#include <QColor>
#include <QRectF>
#include <QWidget>

class QEnterEvent;
class QEvent;
class QKeyEvent;
class QPainter;

namespace tocko::ui {

template <class Base>
class Hoverable : public Base {
public:
    using Base::Base;
    bool hovered() const { return hovered_; }

protected:
    void enterEvent(QEnterEvent*) override {
        hovered_ = true;
        this->update();
    }
    void leaveEvent(QEvent*) override {
        hovered_ = false;
        this->update();
    }

private:
    bool hovered_ = false;
};

// The base of the hand-drawn buttons: Space (QAbstractButton's own) and Return both click.
class ControlButton : public Hoverable<QAbstractButton> {
public:
    using Hoverable<QAbstractButton>::Hoverable;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Paints the focus outline on a rail or pad that has the keyboard focus, when it shows: 2 px
// inside its edge.
void paintFocusRingIfFocused(QPainter& painter, const QWidget& widget, const QRectF& ring, qreal radius);

// The keyboard focus outline: a 2 px line along `ring`, in the accent unless told otherwise.
void paintFocusRing(QPainter& painter, const QRectF& ring, qreal radius, const QColor& color = {});

}  // namespace tocko::ui
