#include "host/platform/linux/x11_keyboard_layout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace tocko::host::linux_backend {

X11KeyboardLayout::X11KeyboardLayout(Display* display) : display_(display) {
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display_, &opcode, &xkbEventBase_, &error, &major, &minor)) {
        const unsigned long keymapChanges = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(display_, XkbUseCoreKbd, keymapChanges, keymapChanges);
        XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
        XkbStateRec state{};
        if (XkbGetState(display_, XkbUseCoreKbd, &state) == Success) group_ = state.group;
    } else {
        xkbEventBase_ = -1;
    }
    rebuild();
}

void X11KeyboardLayout::rebuild() {
    // Translated as a key press would be, so a group beyond a key's own groups wraps the way
    // the server wraps it (a locked second group survives a switch to a one-layout keymap).
    map_ = KeyboardLayoutMap([this](int keycode, int level) -> unsigned long {
        unsigned int consumed = 0;
        KeySym keysym = NoSymbol;
        const unsigned int state = XkbBuildCoreState(level == 0 ? 0 : ShiftMask, group_);
        if (!XkbLookupKeySym(display_, static_cast<KeyCode>(keycode), state, &consumed, &keysym)) return NoSymbol;
        return keysym;
    });
}

bool X11KeyboardLayout::handleEvent(XEvent& event) {
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        rebuild();
        return true;
    }
    if (xkbEventBase_ < 0 || event.type != xkbEventBase_) return false;
    const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
    if (xkb.any.xkb_type == XkbStateNotify) {
        if (xkb.state.group == group_) return true;
        group_ = xkb.state.group;
    }
    rebuild();
    return true;
}

}  // namespace tocko::host::linux_backend
