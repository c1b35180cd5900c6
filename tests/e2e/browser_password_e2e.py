#!/usr/bin/env python3
"""End to end: a password field in a real browser keeps the sounds quiet. `tocko_tap --background`
on a private X server with openbox and the accessibility bus, then Debian's Firefox ESR showing a
local page with a text field and a password field, started with no accessibility variable or
option of its own: it reports its fields only because the program announced assistive
technology on the bus. (Chromium 156 builds its accessibility tree only when started with
--force-renderer-accessibility, whatever is announced, so it cannot show this.)
Typing in the text field sounds, in the password field it does not, and back in the text field it
sounds again.
Usage: browser_password_e2e.py BIN_DIR (inside dbus-run-session)."""

import os
import subprocess
import sys
import unittest

from desktop_session import DesktopSession, wait_for

BIN_DIR = None
TITLE = "Tocko sign in"
PAGE = f"""<!doctype html>
<title>{TITLE}</title>
<input id="user" aria-label="User name" autofocus>
<input id="secret" type="password" aria-label="Password">
"""
# Firefox's profile: no first-run pages or notices over the page, nothing fetched.
PREFERENCES = """user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.dataSubmissionPolicyBypassNotification", true);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("app.update.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
"""
# What the program's session may set for its own Qt windows; the browser gets none of it.
FORCING_VARIABLES = ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY", "GNOME_ACCESSIBILITY",
                     "ACCESSIBILITY_ENABLED")


def assistive_technology_announced(session):
    reply = session.x("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                      "org.freedesktop.DBus.Properties.Get", "string:org.a11y.Status", "string:IsEnabled")
    return "boolean true" in reply


def heard(session, sounding):
    """How many sounds a press and release of Q made; `sounding`: they are expected, so listening
    waits for them on a busy machine."""
    onsets = session.play_and_listen(["q"], gap=0.15, expect=2 if sounding else None)
    print("heard", [(frame, round(left, 3), round(right, 3)) for frame, left, right in onsets], flush=True)
    return len(onsets)


def heard_once_settled(session, sounding):
    """Typing is repeated until it gives the awaited result (the focus report travels through the
    accessibility bus after the key that moved the focus), then once more, which must give it
    again. The tries do not wait for sounds that may not come yet."""
    wanted = 2 if sounding else 0
    wait_for(lambda: heard(session, False) == wanted, 30, "typing to sound" if sounding else "typing to be silent")
    return heard(session, sounding)


class BrowserPassword(unittest.TestCase):
    def test_text_field_sounds_and_password_field_is_silent(self):
        with DesktopSession(BIN_DIR, window_manager=True, accessibility=True, tray=False) as session:
            session.store_settings({"settingsVersion": 4, "autoCheckUpdates": False})
            session.start_app("--background")
            wait_for(lambda: session.play_and_listen(["space"]), 20, "the first key sound")
            wait_for(lambda: assistive_technology_announced(session), 20, "the announcement on the bus")

            page = os.path.join(session.work_dir, "sign_in.html")
            with open(page, "w") as file:
                file.write(PAGE)
            profile = os.path.join(session.work_dir, "firefox")
            os.makedirs(profile)
            with open(os.path.join(profile, "user.js"), "w") as file:
                file.write(PREFERENCES)
            browser_env = {name: value for name, value in session.env.items() if name not in FORCING_VARIABLES}
            browser = subprocess.Popen(
                ["firefox-esr", "--new-instance", "--no-remote", "--profile", profile, "file://" + page],
                env=browser_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                window = wait_for(lambda: session.x("xdotool", "search", "--onlyvisible", "--name", TITLE).split(),
                                  60, "the browser's window")[0]
                session.x("xdotool", "windowactivate", "--sync", window)
                self.assertEqual(heard_once_settled(session, True), 2, "the text field sounds")
                session.x("xdotool", "key", "Tab")
                self.assertEqual(heard_once_settled(session, False), 0, "the password field is silent")
                session.x("xdotool", "key", "shift+Tab")
                self.assertEqual(heard_once_settled(session, True), 2, "back in the text field")
            finally:
                browser.terminate()
                browser.wait(timeout=30)


if __name__ == "__main__":
    BIN_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
