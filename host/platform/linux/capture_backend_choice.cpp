#include "host/platform/linux/capture_backend_choice.h"

#include <cstring>

namespace tocko::host::linux_backend {

bool isWaylandSession(const char* (*environment)(const char*)) {
    const char* display = environment("WAYLAND_DISPLAY");
    const char* type = environment("XDG_SESSION_TYPE");
    return (display && *display) || (type && std::strcmp(type, "wayland") == 0);
}

CaptureChoice chooseCaptureBackend(const SessionFacts& facts) {
    if (!facts.wayland) return {CaptureBackend::X11, {}};
    if (facts.readableKeyboards > 0) return {CaptureBackend::InputDevices, {}};
    return {CaptureBackend::X11, kNoKeyboardAccessNotice};
}

std::string describeCapture(bool wayland, const CaptureChoice& choice, const DeviceScan& scan) {
    std::string text = "session: ";
    text += wayland ? "Wayland\n" : "X11\n";
    text += "capture: ";
    text += choice.backend == CaptureBackend::InputDevices ? "input devices\n" : "X11 (XInput2)\n";
    for (const InputDevice& device : scan.devices) {
        const DeviceCapabilities& c = device.capabilities;
        text += device.path + ": " + (c.keyboard ? "keyboard" : "") + (c.keyboard && c.mouse ? ", " : "") +
                (c.mouse ? "mouse" : "") + (c.isVirtual ? ", virtual (ignored as injected)" : "") + " \"" +
                c.name + "\"\n";
    }
    for (const std::string& path : scan.unreadable) text += path + ": not readable by this user\n";
    if (!choice.notice.empty()) text += std::string(choice.notice) + "\n";
    return text;
}

}  // namespace tocko::host::linux_backend
