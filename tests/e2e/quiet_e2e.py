#!/usr/bin/env python3
"""End to end: when the sounds keep quiet by themselves. `tocko_tap --background` on a private X
server with openbox and a tray host, typed at through XTest, its sound read from SDL's disk
driver, two plain X clients beside it.

One program run, in order: a client that makes itself fullscreen silences typing and leaving
fullscreen brings it back; a listed program silences typing only while it has the focus, also
when it closes while focused; in a Qt window, typing sounds in a plain field and not in a
password field (AT-SPI); Ctrl+Alt+M mutes and unmutes, its own keys silent, and the tray
menu's "Enable sounds" follows: a screen reader hears it unchecked after the shortcut muted and
checked after it unmuted, and choosing it turns the sounds on; the same chord pressed while the
Settings field records a new shortcut switches nothing.
Usage: quiet_e2e.py BIN_DIR (inside dbus-run-session,
with Debian's /usr/bin/python3 for python3-xlib and pyatspi)."""

import os
import subprocess
import sys
import unittest

import pyatspi

import screen_reader
from desktop_session import DesktopSession, wait_for

BIN_DIR = None
HERE = os.path.dirname(os.path.abspath(__file__))


class Client:
    """A plain X client of the given class, driven line by line."""

    def __init__(self, session, class_name):
        self.session = session
        self.class_name = class_name
        self.process = subprocess.Popen([sys.executable, os.path.join(HERE, "x_client.py"), class_name],
                                        env=session.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        assert self.process.stdout.readline().strip() == "ready"
        self.wait_active()

    def command(self, text):
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()
        assert self.process.stdout.readline().strip() == "ok"

    def window_id(self):
        return wait_for(lambda: self.session.x("xdotool", "search", "--classname", self.class_name.lower()).split(),
                        10, f"the {self.class_name} window")[0]

    def focus(self):
        self.command("focus")
        self.wait_active()

    def wait_active(self):
        wanted = int(self.window_id())
        wait_for(lambda: self.session.x("xdotool", "getactivewindow").strip() == str(wanted), 10,
                 f"{self.class_name} to have the focus")

    def fullscreen(self, on):
        self.command("fullscreen on" if on else "fullscreen off")
        wait_for(lambda: ("_NET_WM_STATE_FULLSCREEN" in self.session.x("xprop", "-id", self.window_id(),
                                                                          "_NET_WM_STATE")) == on,
                 10, f"{self.class_name} fullscreen {on}")

    def close(self):
        self.process.stdin.write("quit\n")
        self.process.stdin.flush()
        self.process.wait(timeout=10)


def heard(session, keys=("q",), sounding=False):
    """How many sounds a press and release of each key made; `sounding`: they are expected to
    sound, so listening waits for them on a busy machine."""
    onsets = session.play_and_listen(list(keys), gap=0.15, expect=2 * len(keys) if sounding else None)
    print("heard", [(frame, round(left, 3), round(right, 3)) for frame, left, right in onsets], flush=True)
    return len(onsets)


def heard_after_focus(session, sounding):
    """How many sounds a press and release of Q make once the rules have met the new focus. The
    watcher hears of it from the window manager's property change, which on a busy machine may
    come after the first keys: typing is repeated until it gives the awaited result (a rule that
    never holds runs out the deadline), then once more, which must give it again."""
    wanted = 2 if sounding else 0
    wait_for(lambda: heard(session, sounding=sounding) == wanted, 30,
             "typing to sound" if sounding else "typing to be silent")
    return heard(session, sounding=sounding)


def tray_entry_states(session, focus_events):
    """Opens the tray menu and moves to "Enable sounds" from the keyboard; its states as a screen
    reader hears them when it takes the focus. The menu stays open."""
    session.click_tray_icon(3)
    wait_for(session.tray_menu_ids, 30, "the tray menu")
    session.x("xdotool", "key", "Down", "Down")
    return focus_events.states_when_focused("Enable sounds")


def find_field(name):
    """A field of the password form, found on the accessibility bus by its name."""
    def match():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is None or app.name != "password_form":
                continue
            for node in screen_reader.nodes(app):
                try:
                    if node.name == name:
                        return node
                except Exception:
                    continue
        return None
    return wait_for(match, 20, f"the form's {name}")


class Quiet(unittest.TestCase):
    def test_program_run(self):
        with DesktopSession(BIN_DIR, window_manager=True, accessibility=True) as session:
            session.store_settings({"settingsVersion": 4, "autoCheckUpdates": False, "quietPrograms": ["listed"]})
            session.start_app("--background")
            wait_for(lambda: session.play_and_listen(["space"]), 20, "the first key sound")

            game = Client(session, "Game")
            self.assertEqual(heard_after_focus(session, True), 2, "a plain window: press and release sound")
            game.fullscreen(True)
            self.assertEqual(heard_after_focus(session, False), 0, "a fullscreen window has the focus")
            game.fullscreen(False)
            self.assertEqual(heard_after_focus(session, True), 2, "it left fullscreen")

            listed = Client(session, "Listed")
            self.assertEqual(heard_after_focus(session, False), 0, "a listed program has the focus")
            game.focus()
            self.assertEqual(heard_after_focus(session, True), 2, "the listed program lost the focus")
            listed.focus()
            self.assertEqual(heard_after_focus(session, False), 0, "the listed program has the focus again")
            listed.close()
            game.wait_active()
            self.assertEqual(heard_after_focus(session, True), 2, "the listed program closed while focused")

            form = subprocess.Popen([os.path.join(BIN_DIR, "password_form")], env=session.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_for(lambda: session.window_ids("password_form"), 20, "the password form")
                plain = find_field("Plain field")
                plain.queryComponent().grabFocus()
                wait_for(lambda: "focused" in screen_reader.states(plain), 10, "the plain field's focus")
                self.assertEqual(heard_after_focus(session, True), 2, "a plain field sounds")
                password = find_field("Password field")
                password.queryComponent().grabFocus()
                wait_for(lambda: "focused" in screen_reader.states(password), 10, "the password field's focus")
                self.assertEqual(heard_after_focus(session, False), 0, "a password field is silent")
                plain.queryComponent().grabFocus()
                wait_for(lambda: "focused" in screen_reader.states(plain), 10, "the plain field's focus again")
                self.assertEqual(heard_after_focus(session, True), 2, "back in the plain field")
            finally:
                form.kill()
                form.wait()
            game.focus()
            self.assertEqual(heard_after_focus(session, True), 2, "the form closed")

            # Ctrl+Alt+M: the Ctrl and Alt presses sound (nothing knows yet what follows), M and
            # every release of the chord do not.
            onsets = session.listen_while(lambda: session.x("xdotool", "key", "ctrl+alt+m"))
            self.assertLessEqual(len(onsets), 2, f"only the modifier presses may sound: {onsets}")
            session.wait_until_quiet()
            self.assertEqual(heard(session, ("q", "h")), 0, "muted by the shortcut")
            # The tray's "Enable sounds" reads the switch the shortcut set: unchecked now, and
            # chosen it turns the sounds on.
            focus_events = screen_reader.FocusEvents()
            self.assertNotIn("checked", tray_entry_states(session, focus_events), "muted by the shortcut")
            session.x("xdotool", "key", "Return")
            wait_for(lambda: not session.tray_menu_ids(), 30, "the tray menu to close")
            session.wait_until_quiet()
            self.assertEqual(heard(session, sounding=True), 2, "the tray turned them on again")
            session.x("xdotool", "key", "ctrl+alt+m")
            session.wait_until_quiet()
            self.assertEqual(heard(session), 0, "muted again")
            self.assertEqual(session.listen_while(lambda: session.x("xdotool", "key", "ctrl+alt+m")), [],
                             "the chord that unmutes is silent")
            self.assertEqual(heard(session, sounding=True), 2, "unmuted")
            self.assertIn("checked", tray_entry_states(session, focus_events), "unmuted by the shortcut")
            session.x("xdotool", "key", "Escape")
            wait_for(lambda: not session.tray_menu_ids(), 30, "the tray menu to close")
            focus_events.close()

            # Recording the shortcut in Settings: the current chord pressed there is only recorded,
            # it switches nothing, and neither does the chord just recorded; afterwards it works.
            session.click_tray_icon(1)
            wait_for(session.main_window_shown, 30, "the window")
            screen_reader.click(session, screen_reader.find(role="push button", name="Go to section 3"))
            field = screen_reader.find(name="Mute shortcut")
            # The field's press action, as a screen reader gives it (the card lies below the fold):
            # the call returns once the field records.
            field.queryAction().doAction(0)
            wait_for(lambda: "focused" in screen_reader.states(field), 30, "the shortcut field to record")
            session.x("xdotool", "key", "ctrl+alt+m")
            session.wait_until_quiet()
            self.assertEqual(heard(session, sounding=True), 2, "the recorded chord switched nothing")
            session.x("xdotool", "key", "ctrl+alt+m")
            session.wait_until_quiet()
            self.assertEqual(heard(session), 0, "the chord works again once recorded")
            session.x("xdotool", "key", "ctrl+alt+m")
            session.wait_until_quiet()
            self.assertEqual(heard(session, sounding=True), 2, "and unmutes")
            game.close()


if __name__ == "__main__":
    BIN_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
