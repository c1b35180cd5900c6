#include "host/platform/linux/x11_error_guard.h"

#include <algorithm>
#include <vector>

#include <X11/Xlib.h>

namespace tocko::host::linux_backend {

namespace {
std::vector<Display*>& guarded() {
    static std::vector<Display*> displays;
    return displays;
}
XErrorHandler previousHandler = nullptr;

int ignoreGuardedErrors(Display* display, XErrorEvent* error) {
    if (X11ErrorGuard::guards(display)) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}
}  // namespace

X11ErrorGuard::X11ErrorGuard(Display* display) : display_(display) {
    if (guarded().empty()) previousHandler = XSetErrorHandler(ignoreGuardedErrors);
    guarded().push_back(display_);
}

X11ErrorGuard::~X11ErrorGuard() {
    std::erase(guarded(), display_);
    if (guarded().empty()) XSetErrorHandler(previousHandler);
}

bool X11ErrorGuard::guards(Display* display) {
    return std::ranges::find(guarded(), display) != guarded().end();
}

}  // namespace tocko::host::linux_backend
