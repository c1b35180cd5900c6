#pragma once
// Follows which window has the keyboard focus and whether it is fullscreen, from the desktop's
// own change notifications (no polling), and reports each change on the GUI thread. Without a
// desktop it can see (native Wayland, offscreen tests) it reports nothing.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/window_focus.h"

namespace tocko::host {

class FocusWatcher {
public:
    using FocusChanged = std::function<void(const WindowFocus&)>;

    virtual ~FocusWatcher() = default;
    // One entry per program with a window now, ours left out.
    virtual std::vector<ProgramWindow> programWindows() = 0;
};

// Whether the keyboard focus is in a password field, where the platform lets other programs see
// it (a screen reader's view); reports each change on the GUI thread.
class PasswordFieldWatcher {
public:
    using PasswordFieldChanged = std::function<void(bool inPasswordField)>;

    virtual ~PasswordFieldWatcher() = default;
    // Another window took the focus; process is the one that owns it (0: unknown).
    virtual void focusedWindowChanged(std::uint32_t process) = 0;
};

}  // namespace tocko::host
