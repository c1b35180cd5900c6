#pragma once
// What the desktop says about its windows: the one that has the keyboard focus, and the programs
// that have windows now. Plain values, no Qt and no platform headers.

#include <cstdint>
#include <string>

namespace tocko::host {

// The window that has the keyboard focus. An empty program is a window whose program is unknown,
// or no window at all (the focused program has closed).
struct WindowFocus {
    std::string program;
    bool fullscreen = false;
    std::uint32_t process = 0;  // the process that owns the window, where the desktop says; 0 otherwise

    bool operator==(const WindowFocus&) const = default;
};

// A program that has a window now, for the user to pick for a quiet rule.
struct ProgramWindow {
    std::string name;   // executable name
    std::string title;  // the window's title
    std::string icon;   // base64 PNG; empty when the window has none
};

}  // namespace tocko::host
