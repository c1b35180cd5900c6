#pragma once
// The X11 notification-area host is whoever owns the selection _NET_SYSTEM_TRAY_S<screen>. A new
// owner announces itself with a MANAGER client message on the root window; an owner that ends
// destroys the window it owns the selection with. Both reach us as events on a connection of our
// own, so nothing runs until one of them happens.

#include <QObject>

#include <memory>

#include <xcb/xcb.h>

#include "host/platform/tray_host_watch.h"

class QSocketNotifier;

namespace tocko::host::linux_backend {

class X11TrayHostWatch final : public QObject, public TrayHostWatch {
    Q_OBJECT
public:
    // Null when no X server answers.
    static std::unique_ptr<X11TrayHostWatch> open(Changed changed);
    ~X11TrayHostWatch() override;

private:
    X11TrayHostWatch(xcb_connection_t* connection, int screen, Changed changed);
    void followOwner();
    void readEvents();

    xcb_connection_t* connection_;
    Changed changed_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    xcb_atom_t manager_ = XCB_ATOM_NONE;
    xcb_window_t owner_ = XCB_WINDOW_NONE;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tocko::host::linux_backend
