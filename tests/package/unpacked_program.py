#!/usr/bin/env python3
"""The program of an unpacked .deb on a private X server: it must find its library and its
recordings on its own (no TOCKO_DATA_DIR, no LD_LIBRARY_PATH) and answer a key with a sound.
Prints the resident memory once started. Usage: unpacked_program.py ROOT (the unpacked tree)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop_session import DesktopSession, wait_for  # noqa: E402


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main(root):
    bin_dir = os.path.join(root, "usr", "bin")
    os.environ.pop("LD_LIBRARY_PATH", None)
    with DesktopSession(bin_dir, tray=False, data_dir=None) as session:
        app = session.start_app()
        wait_for(session.main_window_shown, 30, "the window")
        # The first key also waits out the pack's preload.
        wait_for(lambda: session.play_and_listen(["a"]), 60, "the first key sound")
        onsets = session.play_and_listen(["a", "space"], expect=4)
        assert app.poll() is None, f"the program ended with {app.returncode}"
        print(f"resident memory after start and two keys: {resident_kib(app.pid) / 1024:.1f} MiB")
        assert len(onsets) >= 2, f"expected a sound for each key, heard {onsets}"
        assert all(max(left, right) > 0.05 for _, left, right in onsets), f"too quiet: {onsets}"
    print(f"the unpacked program played {len(onsets)} sounds for 2 keys")


if __name__ == "__main__":
    main(sys.argv[1])
