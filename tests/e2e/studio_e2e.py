#!/usr/bin/env python3
"""End to end through a screen reader's eyes (AT-SPI): the Studio section of the real `tocko_tap`.

A .tocko pack written here is imported through the real file dialog from the keyboard alone (the
dialog opens with its file name field focused: type the absolute path, Enter); its row appears
under the pack's name, selected, and its preview keystroke is heard in the disk-driver audio. A
pack with a "../" entry is refused with its message in the notice bar. A profile is created with a
name typed into the name dialog and its tile is found by that name.
Usage: studio_e2e.py BIN_DIR (inside dbus-run-session, with Debian's /usr/bin/python3)."""

import io
import json
import math
import os
import struct
import sys
import unittest
import wave
import zipfile

from desktop_session import SAMPLE_RATE, DesktopSession, wait_for
import screen_reader as reader

BIN_DIR = None


def click_wav(frequency):
    """A loud 25 ms decaying tone: one clear onset, silent again well before the preview's release
    (65 ms or more after its press) so the two are told apart."""
    frames = int(0.025 * SAMPLE_RATE)
    samples = (int(20000 * math.exp(-i / 600) * math.sin(2 * math.pi * frequency * i / SAMPLE_RATE))
               for i in range(frames))
    data = io.BytesIO()
    with wave.open(data, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))
    return data.getvalue()


def write_pack(path, pack_id, name, extra_entries=()):
    manifest = {"schemaVersion": 1, "id": pack_id, "name": name, "kind": "TEST / LINEAR", "key": "dt",
                "color": "#72B8C8",
                "sounds": {"alpha": {"down": "sounds/down.wav", "up": "sounds/up.wav"}}}
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr("manifest.json", json.dumps(manifest))
        archive.writestr("sounds/down.wav", click_wav(900))
        archive.writestr("sounds/up.wav", click_wav(1400))
        for entry in extra_entries:
            archive.writestr(entry, click_wav(600))


class Studio(unittest.TestCase):
    def test_studio(self):
        with DesktopSession(BIN_DIR, tray=False, accessibility=True) as session:
            good = os.path.join(session.work_dir, "desk test.tocko")
            unsafe = os.path.join(session.work_dir, "unsafe.tocko")
            write_pack(good, "desk-test-pack", "Desk Test Pack")
            write_pack(unsafe, "unsafe-pack", "Unsafe Pack", extra_entries=["../evil.wav"])

            # Key sounds off: the typed path and Enter stay silent, so the one sound heard is the
            # preview, which plays whatever the switch says.
            session.store_settings({"autoCheckUpdates": False, "enabled": False})
            session.start_app()
            reader.application()
            # Each click waits for its target to come to rest, so the page turn needs no wait here.
            reader.click(session, reader.find(role="push button", name="Go to section 2"))
            start = session.audio_frames()
            reader.import_through_dialog(session, good)
            row = reader.find(role="list item", name_starts="Desk Test Pack")
            wait_for(lambda: "selected" in reader.states(row), 30, "the imported pack to be selected")
            # Listen until the preview's two strokes have started, then half a second more.
            heard = wait_for(lambda: len(session.onsets_since(start, (session.audio_frames() - start) / SAMPLE_RATE))
                             >= 2 and session.audio_frames(), 30, "the preview")
            onsets = session.onsets_since(start, (heard - start) / SAMPLE_RATE + 0.5)
            self.assertEqual(len(onsets), 2, f"the preview's press and release; heard {onsets}")

            reader.import_through_dialog(session, unsafe)
            reader.find(role="label", name="The pack contains an unsafe path.")
            self.assertEqual([n for n in reader.nodes(reader.application())
                              if n is not None and n.name.startswith("Unsafe Pack")], [])

            reader.click(session, reader.find(role="push button", name="New profile"))
            field = reader.find(role="text", name="Profile name")
            wait_for(lambda: "focused" in reader.states(field), 30, "the name field to take the focus")
            session.x("xdotool", "key", "ctrl+a")
            session.x("xdotool", "type", "--delay", "15", "Night Shift")
            session.x("xdotool", "key", "Return")
            reader.find(role="list item", name_starts="Night Shift")


if __name__ == "__main__":
    BIN_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
