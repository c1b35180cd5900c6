#pragma once
// Xlib's default error handler ends the process. The host's own X connections query windows and
// devices that can vanish between an event and the query, so their errors are ignored while they
// are open; errors of every other connection (Qt's) still reach the handler that was there before.
// One handler serves all guarded connections, so opening and closing them in any order never
// drops another's guard. Used on the GUI thread only, like the connections themselves.

struct _XDisplay;

namespace tocko::host::linux_backend {

class X11ErrorGuard {
public:
    explicit X11ErrorGuard(_XDisplay* display);
    ~X11ErrorGuard();
    X11ErrorGuard(const X11ErrorGuard&) = delete;
    X11ErrorGuard& operator=(const X11ErrorGuard&) = delete;

    // Whether errors on this connection are ignored now.
    static bool guards(_XDisplay* display);

private:
    _XDisplay* display_;
};

}  // namespace tocko::host::linux_backend
