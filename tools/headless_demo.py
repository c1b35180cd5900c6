#!/usr/bin/env python3
"""The headless demo of `make run`: the program on a private X server with a tray host, a
passage typed through XTest, the sound written to a WAV file, a screenshot, then "Quit" from the
tray. Usage: headless_demo.py BIN_DIR OUT_DIR (inside dbus-run-session)."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop_session import DesktopSession, wait_for  # noqa: E402

PASSAGE = "The quick brown fox jumps over the lazy dog. Tocko tap!"


def main(bin_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    wav = os.path.join(out_dir, "tocko_demo.wav")
    screenshot = os.path.join(out_dir, "tocko_demo.png")
    with DesktopSession(bin_dir, work_dir=out_dir) as session:
        app = session.start_app()
        wait_for(session.main_window_shown, 20, "the window")
        wait_for(session.tray_icon_ids, 20, "the tray icon")
        time.sleep(1.5)  # the pack's preload
        session.x("xdotool", "type", "--delay", "110", PASSAGE)
        time.sleep(0.5)
        subprocess.run(["scrot", "--overwrite", screenshot], env=session.env, check=True)
        session.click_tray_icon(3)
        wait_for(session.tray_menu_ids, 10, "the tray menu")
        session.x("xdotool", "key", "Up", "Return")  # "Quit"
        code = app.wait(timeout=10)
    subprocess.run(["sox", "-q", "-t", "raw", "-r", "44100", "-e", "floating-point", "-b", "32", "-c", "2",
                    session.audio_path, wav], check=True)
    os.remove(session.audio_path)
    print(f"Typed: {PASSAGE!r}; tocko_tap ended with exit code {code}.")
    print(f"Sound:      {wav}")
    print(f"Screenshot: {screenshot}")
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
