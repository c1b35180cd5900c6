#!/usr/bin/env python3
"""End to end: a Mechvibes-format pack with one recording for the whole board (made here, a WAV
holding a low tone for Q and a high one for P at different times) is imported through the real
file dialog from the keyboard, and then Q and P typed under Xvfb each play their own part of it:
two onsets in the disk-driver audio, the first low, the second high, and no release sounds (the
pack has none).
Usage: mechvibes_e2e.py BIN_DIR (inside dbus-run-session, with Debian's /usr/bin/python3)."""

import io
import json
import math
import os
import struct
import sys
import time
import unittest
import wave
import zipfile

from desktop_session import SAMPLE_RATE, DesktopSession, wait_for
import screen_reader as reader

BIN_DIR = None
Q_HZ, P_HZ = 600, 3000


def board_wav():
    """500 ms: a decaying Q tone from 0 ms, a decaying P tone from 250 ms, silence between."""
    samples = [0.0] * int(0.5 * SAMPLE_RATE)
    for start, frequency in ((0.0, Q_HZ), (0.25, P_HZ)):
        first = int(start * SAMPLE_RATE)
        for i in range(int(0.1 * SAMPLE_RATE)):
            samples[first + i] = 0.6 * math.exp(-i / 1500) * math.sin(2 * math.pi * frequency * i / SAMPLE_RATE)
    data = io.BytesIO()
    with wave.open(data, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(b"".join(struct.pack("<h", int(32767 * s)) for s in samples))
    return data.getvalue()


def write_pack(path):
    config = {"id": "e2e-board", "name": "E2E Board", "key_define_type": "single", "sound": "board.wav",
              "defines": {"16": [0, 100], "25": [250, 100], "30": [0, 100]}}
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr("config.json", json.dumps(config))
        archive.writestr("board.wav", board_wav())


def frequency_at(samples, frame, ms=40):
    """The pitch of the left channel in the `ms` after `frame`, from the spacing of its rising zero
    crossings (an onset may begin a little before its sound does)."""
    left = samples[2 * frame: 2 * (frame + int(ms * SAMPLE_RATE / 1000)): 2]
    crossings = [i for i, (a, b) in enumerate(zip(left, left[1:])) if a < 0 <= b]
    if len(crossings) < 2:
        return 0.0
    return (len(crossings) - 1) * SAMPLE_RATE / (crossings[-1] - crossings[0])


def quiet(session, seconds=0.3):
    """Nothing sounding in the last `seconds` of audio written."""
    end = session.audio_frames()
    samples = session.audio_since(max(0, end - int(seconds * SAMPLE_RATE)))
    return max((abs(s) for s in samples), default=0.0) < 0.005


class MechvibesImport(unittest.TestCase):
    def test_keys_play_their_own_parts(self):
        with DesktopSession(BIN_DIR, tray=False, accessibility=True) as session:
            pack = os.path.join(session.work_dir, "board.zip")
            write_pack(pack)
            session.store_settings({"autoCheckUpdates": False, "enabled": True})
            session.start_app()
            reader.application()
            # Each click waits for its target to come to rest, so the page turn needs no wait here.
            reader.click(session, reader.find(role="push button", name="Go to section 2"))

            reader.import_through_dialog(session, pack)
            row = reader.find(role="list item", name_starts="E2E Board")
            wait_for(lambda: "selected" in reader.states(row), 30, "the imported pack to be selected")
            # The typed path's keys and the preview have ended before Q and P are typed.
            wait_for(lambda: quiet(session), 30, "the sounds of the import to end")

            def type_q_and_p():
                for key in "qp":
                    session.press(key, hold=0.3)
                    time.sleep(0.3)
            start = session.audio_frames()
            onsets = session.listen_while(type_q_and_p, expect=2)
            self.assertEqual(len(onsets), 2, f"Q and P, and no releases; heard {onsets}")
            samples = session.audio_since(start)
            low = frequency_at(samples, onsets[0][0])
            high = frequency_at(samples, onsets[1][0])
            self.assertAlmostEqual(low, Q_HZ, delta=0.1 * Q_HZ)
            self.assertAlmostEqual(high, P_HZ, delta=0.1 * P_HZ)


if __name__ == "__main__":
    BIN_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
