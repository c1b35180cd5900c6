#include "host/platform/linux/capture_backend_choice.h"

#include <cstdio>
#include <cstring>

namespace tocko::host::linux_backend {

namespace {
// The length of the well-formed UTF-8 sequence at text[at] that is no control character (C1
// controls, U+0080 to U+009F, are escape sequences to some terminals too); 0 when there is none.
std::size_t printableSequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = at + 1; i < at + length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    if (lead == 0xC2 && byte(at + 1) < 0xA0) return 0;                    // C1 controls
    if (lead == 0xE0 && byte(at + 1) < 0xA0) return 0;                    // overlong
    if (lead == 0xED && byte(at + 1) >= 0xA0) return 0;                   // surrogates
    if (lead == 0xF0 && byte(at + 1) < 0x90) return 0;                    // overlong
    if (lead == 0xF4 && byte(at + 1) >= 0x90) return 0;                   // beyond U+10FFFF
    return length;
}

const char* kindOf(const DeviceCapabilities& c) {
    if (c.keyboard && c.mouse) return "keyboard, mouse";
    if (c.keyboard) return "keyboard";
    if (c.mouse) return "mouse";
    if (c.touchpad) return "touchpad";
    return "media keys";
}
}  // namespace

std::string printableDeviceName(std::string_view name) {
    std::string text;
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            text += name[i++];
        } else if (const std::size_t length = c >= 0x80 ? printableSequence(name, i) : 0; length > 0) {
            text.append(name, i, length);
            i += length;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
            ++i;
        }
    }
    return text;
}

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
        text += printableDeviceName(device.path) + ": " + kindOf(c) + (c.isVirtual ? ", virtual (ignored as injected)" : "") +
                " \"" + printableDeviceName(c.name) + "\"\n";
    }
    for (const std::string& path : scan.unreadable) text += printableDeviceName(path) + ": not readable by this user\n";
    if (!choice.notice.empty()) text += std::string(choice.notice) + "\n";
    return text;
}

}  // namespace tocko::host::linux_backend
