#!/usr/bin/env python3
"""End to end through a screen reader's eyes: the real program on a private X server with the
accessibility bus, its sound read back from SDL's disk driver. The Sounds section's controls are
found by role and name in the AT-SPI tree (the five section markers, a pack row by its pack's
name, "Volume" with its percent value, "Tone control"); clicking a pack row found there selects
the pack and plays its preview keystroke. Usage: sounds_screen_reader_e2e.py BIN_DIR (inside
dbus-run-session, with Debian's python3 for pyatspi)."""

import sys
import unittest

import screen_reader
from desktop_session import SAMPLE_RATE, DesktopSession, wait_for

BIN_DIR = None


def attacks(samples, window_ms=5, threshold=0.02, stroke_ms=30):
    """Start of each stroke: a window at least four times louder than the three before it, the
    contacts of one stroke (touch, bottom-out) within `stroke_ms` counted once. The preview's
    release starts 65 to 105 ms after its press, while the press still rings, so a wait for
    quiet would hear the two as one."""
    window = SAMPLE_RATE * window_ms // 1000
    peaks = [max(abs(v) for v in samples[2 * start:2 * (start + window)])
             for start in range(0, len(samples) // 2 - window, window)]
    strokes = []
    for index, peak in enumerate(peaks):
        if peak > threshold and peak > 4 * max(peaks[max(0, index - 3):index] or [0]):
            if not strokes or (index * window - strokes[-1]) * 1000 / SAMPLE_RATE > stroke_ms:
                strokes.append(index * window)
    return strokes


class SoundsThroughAScreenReader(unittest.TestCase):
    def test_sounds_section(self):
        with DesktopSession(BIN_DIR, tray=False, accessibility=True) as session:
            session.store_settings({"autoCheckUpdates": False, "volume": 0.55})
            session.start_app()
            wait_for(session.main_window_shown, 30, "the window")

            for section in range(1, 6):
                screen_reader.find("push button", f"Go to section {section}")
            volume = screen_reader.find("slider", "Volume")
            self.assertEqual(screen_reader.value(volume), 55.0)
            screen_reader.find("slider", "Tone control")
            for label in ("Minimize", "Maximize or restore", "Close"):
                screen_reader.find("push button", label)

            # The list opens scrolled to the selected pack (Akko Piano Pro); the row above it is in view.
            row = screen_reader.find("list item", name_starts="Akko Clicky Pink")
            self.assertIn("selectable", screen_reader.states(row))
            self.assertNotIn("selected", screen_reader.states(row))
            start = session.audio_frames()
            screen_reader.click(session, row)
            wait_for(lambda: "selected" in screen_reader.states(row), 30, "the row to be selected")
            # The preview plays once the pack is loaded, later on a busy machine: listen until both
            # strokes have started, then half a second more for any that should not.
            heard = wait_for(lambda: len(attacks(session.audio_since(start))) >= 2 and session.audio_frames(),
                             30, "the preview's two strokes")
            end = heard + SAMPLE_RATE // 2
            session.wait_until_audio_reaches(end)
            onsets = attacks(session.audio_since(start)[: 2 * (end - start)])
            self.assertEqual(len(onsets), 2, f"the preview's press and release; heard {onsets}")
            # The release is posted 65 to 105 ms after the press. Each starts with the next mix of
            # 512 frames (11.6 ms) and is seen to 5 ms, so the heard gap may be up to 17 ms shorter;
            # the upper bound only tells a release that waited for something else (a busy machine
            # can hold a timer back by far more than the 40 ms spread).
            gap_ms = (onsets[1] - onsets[0]) * 1000 / SAMPLE_RATE
            self.assertTrue(48 <= gap_ms <= 500, f"release {gap_ms:.1f} ms after the press")


if __name__ == "__main__":
    BIN_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
