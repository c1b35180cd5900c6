#!/usr/bin/env python3
"""End to end: `tocko_tap --background` on a private X server with a tray host, typed at through
XTest, its sound read back from SDL's disk driver.

One program run, in order: nothing is shown at start; every press and every release of Q and H
plays one sound, in order, Q panned left of H; with sounds switched off in the tray nothing
plays; a click on the tray icon shows the window; "Quit" in the tray ends with exit code 0 and
leaves no icon. Usage: typing_and_tray_e2e.py BIN_DIR (inside dbus-run-session)."""

import sys
import unittest

from desktop_session import DesktopSession, wait_for

BIN_DIR = None


class TypingAndTray(unittest.TestCase):
    def test_program_run(self):
        with DesktopSession(BIN_DIR) as session:
            app = session.start_app("--background")
            wait_for(session.tray_icon_ids, 30, "the tray icon")
            self.assertFalse(session.main_window_shown(), "started hidden")

            # The first key also waits out the pack's preload.
            wait_for(lambda: session.play_and_listen(["space"]), 30, "the first key sound")

            onsets = session.play_and_listen(["q", "h"], expect=4)
            self.assertEqual(len(onsets), 4, f"Q down, Q up, H down, H up; heard {onsets}")
            q_press, _, h_press, _ = onsets
            self.assertGreater(q_press[1], 1.5 * q_press[2], "Q sounds on the left")
            self.assertGreater(h_press[2], 1.5 * h_press[1], "H sounds on the right")
            frames = [onset[0] for onset in onsets]
            self.assertEqual(frames, sorted(frames))

            session.choose_from_tray_menu(["Down", "Down", "Return"])  # "Enable sounds" off
            # The menu's keys are pressed with sounds on: let their sounds end before listening.
            session.wait_until_quiet()
            self.assertEqual(session.play_and_listen(["q", "h"]), [], "sounds off")
            session.choose_from_tray_menu(["Down", "Down", "Return"])  # and on again
            session.wait_until_quiet()  # the same for the keys that turn them on again
            self.assertEqual(len(session.play_and_listen(["a"], expect=2)), 2)

            session.click_tray_icon(1)
            wait_for(session.main_window_shown, 30, "the window to show")

            session.click_tray_icon(3)
            wait_for(session.tray_menu_ids, 30, "the tray menu")
            session.x("xdotool", "key", "Up", "Return")  # "Quit"
            self.assertEqual(app.wait(timeout=10), 0)
            self.assertEqual(session.tray_icon_ids(), [], "the icon left the tray")


if __name__ == "__main__":
    BIN_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
