#pragma once
// Stands in for a notification area: it owns the system tray selection of screen 0 and announces
// itself with the MANAGER message, as a tray host does. Icons that ask to dock get no answer.

#include <X11/Xlib.h>

namespace tocko::host::test_support {

class FakeTrayHost {
public:
    FakeTrayHost() : display_(XOpenDisplay(nullptr)) {
        const Window root = DefaultRootWindow(display_);
        const Atom selection = XInternAtom(display_, "_NET_SYSTEM_TRAY_S0", False);
        window_ = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display_, selection, window_, CurrentTime);
        XEvent manager{};
        manager.xclient.type = ClientMessage;
        manager.xclient.window = root;
        manager.xclient.message_type = XInternAtom(display_, "MANAGER", False);
        manager.xclient.format = 32;
        manager.xclient.data.l[0] = CurrentTime;
        manager.xclient.data.l[1] = static_cast<long>(selection);
        manager.xclient.data.l[2] = static_cast<long>(window_);
        XSendEvent(display_, root, False, StructureNotifyMask, &manager);
        // Done by the server before the test goes on, so another connection sees the owner.
        XSync(display_, False);
    }
    ~FakeTrayHost() {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
        XCloseDisplay(display_);
    }
    FakeTrayHost(const FakeTrayHost&) = delete;
    FakeTrayHost& operator=(const FakeTrayHost&) = delete;

private:
    Display* display_;
    Window window_;
};

}  // namespace tocko::host::test_support
