#pragma once
// Follows a notification-area host starting and ending while the program runs, by the system's
// own notice rather than by asking again and again, so an idle program is never woken for it.
// Watches for as long as the object lives. No Qt, so the Windows backend can name it.

#include <functional>

namespace tocko::host {

class TrayHostWatch {
public:
    // Called on the GUI thread with whether a host runs now, each time one starts or ends.
    using Changed = std::function<void(bool present)>;
    virtual ~TrayHostWatch() = default;
};

}  // namespace tocko::host
