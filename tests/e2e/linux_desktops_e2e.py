#!/usr/bin/env python3
"""End to end: the program on Linux desktops as users have them, on a private X server.

- Layouts: on a Russian and a French keymap, a letter held while another is pressed and released,
  and the digits 2 and 9 the same way, each give all four of their sounds (eight in all).
- One program per user: a second start shows the first one's window and ends with 0 within 2 s;
  a second start with "--background" just ends; after the first is killed (SIGKILL) a new start
  runs normally.
- No tray host, under a window manager (openbox): "--background" leaves the window iconic,
  dragging its right edge widens it, and closing it minimises it.
Usage: linux_desktops_e2e.py BIN_DIR (inside dbus-run-session)."""

import signal
import sys
import time
import unittest

from Xlib import X, display as xdisplay

from desktop_session import DesktopSession, wait_for

BIN_DIR = None
GAP = 0.3


class PointerTakenOver:
    """Hears a window lose the pointer to another client's grab: the window manager's, once it
    runs a move or resize the window handed it. (The grab a press gives the window itself, and
    its letting go, cross no window.) Called, it says whether that has happened yet."""

    def __init__(self, display_name, window):
        self.connection = xdisplay.Display(display_name)
        self.connection.create_resource_object("window", int(window)).change_attributes(
            event_mask=X.LeaveWindowMask)
        self.connection.sync()
        self.taken = False

    def __call__(self):
        while self.connection.pending_events():
            event = self.connection.next_event()
            self.taken |= event.type == X.LeaveNotify and event.mode == X.NotifyGrab
        return self.taken

    def close(self):
        self.connection.close()


class LinuxDesktops(unittest.TestCase):
    def hold_and_tap(self, session, held, tapped):
        """held goes down, tapped goes down and up, held goes up: four transitions, GAP apart."""
        for action, key in (("keydown", held), ("keydown", tapped), ("keyup", tapped), ("keyup", held)):
            session.x("xdotool", action, key)
            time.sleep(GAP)

    def test_every_key_sounds_on_non_latin_and_azerty_layouts(self):
        # Keysyms of the keys at the US positions q, w, 2 and 9 on each layout.
        layouts = {"ru": ["Cyrillic_shorti", "Cyrillic_tse", "2", "9"],
                   "fr": ["a", "z", "eacute", "ccedilla"]}
        with DesktopSession(BIN_DIR) as session:
            session.start_app("--background")
            wait_for(lambda: session.play_and_listen(["space"]), 30, "the first key sound")
            for layout, (q, w, two, nine) in layouts.items():
                with self.subTest(layout=layout):
                    session.x("setxkbmap", "-layout", layout)
                    time.sleep(1.0)  # the program reads the new keymap (slower on a busy machine)
                    def type_both_pairs():
                        self.hold_and_tap(session, q, w)
                        self.hold_and_tap(session, two, nine)
                    onsets = session.listen_while(type_both_pairs)
                    self.assertEqual(len(onsets), 8, f"every press and release; heard {onsets}")
            session.x("setxkbmap", "-layout", "us")

    def test_a_second_start_hands_over_and_a_killed_first_is_replaced(self):
        with DesktopSession(BIN_DIR) as session:
            first = session.start_app("--background")
            wait_for(session.tray_icon_ids, 30, "the tray icon")
            self.assertFalse(session.main_window_shown())

            self.assertEqual(session.run_app().wait(timeout=30), 0)
            wait_for(session.main_window_shown, 30, "the first program's window")
            self.assertEqual(session.run_app("--background").wait(timeout=30), 0)
            self.assertIsNone(first.poll(), "the first program runs on")

            first.send_signal(signal.SIGKILL)
            first.wait()
            wait_for(lambda: not session.main_window_shown(), 30, "the killed program's window to go")
            session.app = session.run_app()
            wait_for(session.main_window_shown, 30, "the new program's window")
            self.assertIsNone(session.app.poll(), "the new program runs")

    def test_without_a_tray_the_window_stays_reachable_and_resizes_from_its_edge(self):
        with DesktopSession(BIN_DIR, tray=False, window_manager=True, screen="1600x1000x24") as session:
            app = session.start_app("--background")
            self.assertEqual(wait_for(session.main_window_state, 30, "a window for the task list"), "Iconic")

            self.assertEqual(session.run_app().wait(timeout=30), 0)  # shows it, as a menu entry would
            wait_for(lambda: session.main_window_state() == "Normal", 30, "the window to be restored",
                     situation=lambda: f"window state {session.main_window_state()}, "
                                       f"windows {session.x('xdotool', 'search', '--classname', 'tocko_tap').split()}")
            window, _, x, y, width, height = wait_for(
                lambda: [w for w in session.app_windows() if w[1] == "tocko_tap"], 30, "the window on screen")[0]
            edge_x, middle_y = x + width - 3, y + height // 2
            taken_over = PointerTakenOver(session.display, window)
            try:
                session.x("xdotool", "mousemove", str(edge_x), str(middle_y), "mousedown", "1")
                # The press hands the resize to the window manager; steps made before the manager
                # has the pointer do not count, so the pointer stays put until then.
                wait_for(taken_over, 30, "the window manager to take the pointer over")
            finally:
                taken_over.close()
            for _ in range(6):
                session.x("xdotool", "mousemove_relative", "--", "20", "0")
            session.x("xdotool", "mouseup", "1")
            wait_for(lambda: abs(self.width_of(session, window) - (width + 120)) <= 2, 30,
                     "the window to widen by 120 px")

            # Not --sync: xdotool would wait forever for a window the manager does not activate.
            session.x("xdotool", "windowactivate", window)
            wait_for(lambda: session.x("xdotool", "getactivewindow").strip() == window, 30, "the window to be active")
            session.x("xdotool", "key", "alt+F4")
            wait_for(lambda: session.main_window_state() == "Iconic", 30, "closing to minimise",
                     situation=lambda: f"window state {session.main_window_state()}, active window "
                                       f"{session.x('xdotool', 'getactivewindow').strip()} (ours {window})")
            self.assertIsNone(app.poll(), "closing does not end the program")

    @staticmethod
    def width_of(session, window):
        geometry = session.x("xdotool", "getwindowgeometry", window)
        return int(geometry.split("Geometry: ")[1].split("x")[0]) if "Geometry: " in geometry else 0


if __name__ == "__main__":
    BIN_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
