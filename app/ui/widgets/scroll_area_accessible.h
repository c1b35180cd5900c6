#pragma once
// What a screen reader learns of a scrolling area: its child widgets (the viewport and the scroll
// bars' holders), asked for by index like any widget's.
//
// Qt 6.4's own interface for scroll areas counts only the scroll bars that are visible and reads the
// child asked for without checking the index. A reader that counted the children just before a list
// grew or shrank past its height (its scroll bar appearing or going) then asks for one that is no
// longer there, and the program crashed on the stale pointer read. Every child widget is counted here,
// shown or not, so the count does not move with the scroll bars, and an index out of range finds
// nothing.

#include <QAccessibleWidget>

class QAbstractScrollArea;

namespace tocko::ui {

class ScrollAreaAccessible : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area);
};

// The interface for an object Qt asks about under one of its class names, or null: given for the
// names of Qt's two scroll-area classes only, so that a scrolling widget with an interface of its
// own (a text field, an item view) keeps it.
QAccessibleInterface* scrollAreaAccessible(const QString& className, QObject* object);

}  // namespace tocko::ui
