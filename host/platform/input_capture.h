#pragma once
// System-wide key and mouse capture feeding the capture filter: the low-level hooks on Windows,
// XInput2 raw events or the kernel's input devices on Linux. Installed while the object lives;
// only observes input.

#include <string>

namespace tocko::host {

class InputCapture {
public:
    virtual ~InputCapture() = default;
    // The filter's switches or held buttons changed. A backend that can ask the system for
    // less input while capture cannot sound does so here; the hooks stay as they are.
    virtual void captureSwitchesChanged() = 0;
    // The login session left the seat or locked its screen (false), or came back (true): a
    // backend that could hear someone else's keys meanwhile stops listening.
    virtual void sessionForegroundChanged(bool /*inForeground*/) {}

    // Why this capture hears less than the user expects and what to do, once a run; empty when
    // all is well.
    const std::string& userNotice() const { return userNotice_; }
    void setUserNotice(std::string notice) { userNotice_ = std::move(notice); }

private:
    std::string userNotice_;
};

}  // namespace tocko::host
