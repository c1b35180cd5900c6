#pragma once
// When the sounds keep quiet by themselves: while a fullscreen window has focus, while one of the
// listed programs has focus, while the focus is in a password field. The watchers report what has
// focus; the rules the user chose come from the application; this decides, from both, whether
// the sounds are quiet now. No Qt and no platform headers, like the capture filter it drives.

#include <string>
#include <vector>

#include "host/window_focus.h"

namespace tocko::host {

struct QuietRules {
    bool whileFullscreen = true;
    // Executable names ("firefox", "game.exe"), compared without regard to ASCII letter case.
    std::vector<std::string> programs;
    bool inPasswordFields = true;
};

class QuietState {
public:
    // Each returns true when the decision changed.
    bool setRules(QuietRules rules);
    bool setWindowFocus(WindowFocus focus);
    bool setPasswordFieldFocused(bool focused);

    bool quiet() const { return quiet_; }
    const QuietRules& rules() const { return rules_; }

private:
    bool decide();
    bool listed(const std::string& program) const;

    QuietRules rules_;
    WindowFocus focus_;
    bool passwordField_ = false;
    bool quiet_ = false;
};

}  // namespace tocko::host
