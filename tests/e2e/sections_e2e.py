#!/usr/bin/env python3
"""End to end through a screen reader's eyes (AT-SPI): the real `tocko_tap` on a private X server.

The Settings section's "Enable Tocko" switch is a toggle button that silences typed keys when
switched off and brings them back when on again; typing into the Typing test starts its
countdown; "Send feedback" with an empty message is refused under the message.
Usage: sections_e2e.py BIN_DIR (inside dbus-run-session, with Debian's /usr/bin/python3)."""

import sys
import unittest

from desktop_session import DesktopSession, wait_for
import screen_reader as reader

BIN_DIR = None


class Sections(unittest.TestCase):
    def onsets_for(self, session, keys, expect=None):
        return session.play_and_listen(keys, gap=0.25, expect=expect)

    def go_to(self, session, section):
        # Each click waits for its target to come to rest, so the page turn needs no wait here.
        reader.click(session, reader.find(role="push button", name=f"Go to section {section}"))

    def test_sections(self):
        with DesktopSession(BIN_DIR, tray=False, accessibility=True) as session:
            session.start_app()
            reader.application()
            wait_for(lambda: self.onsets_for(session, ["space"]), 30, "the first key sound")

            self.go_to(session, 3)
            switch = reader.find(name="Enable Tocko")
            # Qt 6.4's bridge has no toggle-button role: a checkable button is the nearest it speaks.
            self.assertIn(switch.getRoleName(), ("toggle button", "push button"))
            self.assertIn("checked", reader.states(switch))
            reader.click(session, switch)
            wait_for(lambda: "checked" not in reader.states(switch), 30, "the switch to turn off")
            self.assertEqual(self.onsets_for(session, ["q", "h"]), [], "no sound while off")
            reader.click(session, switch)
            wait_for(lambda: "checked" in reader.states(switch), 30, "the switch to turn on")
            self.assertEqual(len(self.onsets_for(session, ["a"], expect=2)), 2, "press and release heard again")

            self.go_to(session, 4)
            reader.click(session, reader.find(name="Type the passage"))
            for key in ["a", "b", "c"]:
                session.press(key, hold=0.05)
            seconds = reader.find(role="label", name_starts="SECONDS ")
            wait_for(lambda: int(seconds.name.split()[-1]) < 30, 30, "the countdown to run")

            self.go_to(session, 5)
            reader.click(session, reader.find(role="push button", name_starts="Send feedback"))
            refusal = reader.find(role="label", name="This field is required")
            self.assertTrue(refusal is not None)


if __name__ == "__main__":
    BIN_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
