#pragma once
// The pager's controller, owned by the home state: which section is current, and requests to move
// to another one. The pager on screen animates a request and reports its arrival; the controller
// keeps its page across every change of the screens.

#include <QObject>

namespace tocko {

class PageController : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageCount = 5;
    static constexpr int kStudioPage = 1;

    using QObject::QObject;

    int page() const { return page_; }
    // Asks the pager to move to `page` (the side rail's markers do).
    void goToPage(int page);
    // The pager arrived at `page`, by a request or by the user's scrolling.
    void arrived(int page);

signals:
    void pageRequested(int page);
    void pageChanged(int page);

private:
    int page_ = 0;
};

}  // namespace tocko
