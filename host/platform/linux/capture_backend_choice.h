#pragma once
// Which capture backend a Linux session gets. On X11 the X server sees every key. A Wayland
// session shows the X server only the keys typed into XWayland windows, so there the kernel's
// input devices are read instead, when this user may read at least one keyboard; when not, the
// X11 backend is the fallback, and the user is told once why and what to do (LinuxInputCapture
// looks again when a keyboard may have become readable).

#include <string>
#include <string_view>

#include "host/platform/linux/input_devices.h"

namespace tocko::host::linux_backend {

enum class CaptureBackend { X11, InputDevices };

struct SessionFacts {
    bool wayland = false;        // WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland
    int readableKeyboards = 0;   // keyboards among /dev/input/event* this user can open
};

struct CaptureChoice {
    CaptureBackend backend = CaptureBackend::X11;
    std::string_view notice;  // empty: nothing to tell
};

inline constexpr std::string_view kNoKeyboardAccessNotice =
    "On this Wayland session TockoTap cannot read the keyboard, so only keys typed into X11 programs make "
    "a sound. To hear every key, install the udev rule that comes with TockoTap (every program of the user "
    "active at the seat may then read and inject the input of all keyboards, mice and touchpads; see man "
    "tocko_tap), or else join the \"input\" group "
    "(sudo usermod -aG input $USER, then sign in again), which lets every program of yours read and inject "
    "all keyboard and mouse input, in every session, for good.";

// environment: looks a variable up; null when it is not set.
bool isWaylandSession(const char* (*environment)(const char*));
CaptureChoice chooseCaptureBackend(const SessionFacts& facts);
// A device's name as a terminal may show it: control characters, bytes that are not UTF-8, quotes
// and backslashes escaped (\x1b), as a device chooses its own name.
std::string printableDeviceName(std::string_view name);
// For `tocko_tap --capture-info`: the backend and every input device found, one a line. Device
// names and kinds only; nothing typed.
std::string describeCapture(bool wayland, const CaptureChoice& choice, const DeviceScan& scan);

}  // namespace tocko::host::linux_backend
