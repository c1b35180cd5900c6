#pragma once
// System-wide key and mouse capture feeding the capture filter: the low-level hooks on Windows,
// XInput2 raw events on X11. Installed while the object lives; only observes input.

namespace tocko::host {

class InputCapture {
public:
    virtual ~InputCapture() = default;
    // The filter's switches or held buttons changed. A backend that can ask the system for
    // less input while capture cannot sound does so here; the hooks stay as they are.
    virtual void captureSwitchesChanged() = 0;
};

}  // namespace tocko::host
