"""A plain X client for end-to-end runs (python3-xlib): one top-level window of a given WM_CLASS,
no _NET_WM_PID (so the program is known by its class), which can take the focus and ask the
window manager to make it fullscreen or not. Commands come one a line on stdin: "focus",
"fullscreen on", "fullscreen off", "quit"; each is answered with "ok" once sent."""

import sys

from Xlib import X, Xatom, display, protocol


def main(class_name):
    screen_display = display.Display()
    root = screen_display.screen().root
    window = root.create_window(100, 100, 400, 300, 0, screen_display.screen().root_depth,
                                event_mask=X.StructureNotifyMask | X.FocusChangeMask)
    window.set_wm_class(class_name.lower(), class_name)
    window.set_wm_name(class_name)
    window.map()
    screen_display.sync()
    net_wm_state = screen_display.intern_atom("_NET_WM_STATE")
    fullscreen = screen_display.intern_atom("_NET_WM_STATE_FULLSCREEN")
    active = screen_display.intern_atom("_NET_ACTIVE_WINDOW")

    def ask_window_manager(message_type, data):
        event = protocol.event.ClientMessage(window=window, client_type=message_type, data=(32, data))
        root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        screen_display.sync()

    print("ready", flush=True)
    for line in sys.stdin:
        command = line.strip()
        if command == "focus":
            # Source 2: a pager's request, which the window manager always honours.
            ask_window_manager(active, [2, X.CurrentTime, 0, 0, 0])
        elif command == "fullscreen on":
            ask_window_manager(net_wm_state, [1, fullscreen, 0, 1, 0])
        elif command == "fullscreen off":
            ask_window_manager(net_wm_state, [0, fullscreen, 0, 1, 0])
        elif command == "quit":
            break
        print("ok", flush=True)
    window.destroy()
    screen_display.sync()


if __name__ == "__main__":
    main(sys.argv[1])
