#!/usr/bin/env python3
"""End to end on a real sound server: a null sink's monitor is the microphone. While the test
presses the prompted keys through XTest it plays a stroke of its own for each into that sink (a
low knock for Q, a bright click for W), the recorder cuts them, and the pack it creates plays
each key's own recording: what Q and W then sound like on the program's output correlates with
their own strokes far better than with each other's.
Usage: record_keyboard_e2e.py BIN_DIR (inside dbus-run-session, with Debian's /usr/bin/python3)."""

import fcntl
import math
import os
import random
import struct
import subprocess
import sys
import threading
import time
import unittest

from desktop_session import SAMPLE_RATE, DesktopSession, wait_for
import screen_reader as reader

BIN_DIR = None
CHUNK = 441  # 10 ms


def stroke(frequency, decay_ms, peak, seconds=0.08):
    return [peak * math.exp(-i / (decay_ms * SAMPLE_RATE / 1000)) * math.sin(2 * math.pi * frequency * i / SAMPLE_RATE)
            for i in range(int(seconds * SAMPLE_RATE))]


STROKES = {"q": (stroke(700, 12, 0.5), stroke(900, 8, 0.25)), "w": (stroke(3100, 6, 0.5), stroke(2600, 5, 0.25))}


class Microphone:
    """A stream into the sink whose monitor the program records: faint noise, and the strokes the
    test asks for mixed in as soon as the stream takes them (a small pipe keeps the delay short)."""

    def __init__(self, env, sink):
        self.process = subprocess.Popen(["pacat", "-p", "-d", sink, "--raw", "--format=float32le", "--rate=44100",
                                         "--channels=1", "--latency-msec=20"], stdin=subprocess.PIPE, env=env)
        fcntl.fcntl(self.process.stdin.fileno(), 1031, 4096)  # F_SETPIPE_SZ
        self.pending = []
        self.lock = threading.Lock()
        self.running = True
        self.thread = threading.Thread(target=self._feed, daemon=True)
        self.thread.start()

    def play(self, samples):
        with self.lock:
            self.pending = list(samples)

    def _feed(self):
        noise = random.Random(1)
        while self.running:
            with self.lock:
                part, self.pending = self.pending[:CHUNK], self.pending[CHUNK:]
            chunk = [noise.gauss(0.0, 0.0003) + (part[i] if i < len(part) else 0.0) for i in range(CHUNK)]
            try:
                self.process.stdin.write(struct.pack(f"<{CHUNK}f", *chunk))
                self.process.stdin.flush()
            except (BrokenPipeError, ValueError):
                return

    def close(self):
        self.running = False
        self.thread.join()
        self.process.stdin.close()
        self.process.terminate()
        self.process.wait()


def correlation(heard, reference):
    """The largest normalised cross-correlation within 3 ms either way."""
    best = 0.0
    ref_energy = math.sqrt(sum(x * x for x in reference)) or 1e-12
    for lag in range(0, 2 * 132):
        part = heard[lag: lag + len(reference)]
        if len(part) < len(reference):
            break
        energy = math.sqrt(sum(x * x for x in part)) or 1e-12
        best = max(best, abs(sum(a * b for a, b in zip(part, reference))) / (energy * ref_energy))
    return best


def first_onset(samples, threshold=0.02):
    for i, s in enumerate(samples):
        if abs(s) > threshold:
            return i
    return None


class RecordKeyboard(unittest.TestCase):
    def test_recorded_keys_play_their_own_strokes(self):
        with DesktopSession(BIN_DIR, tray=False, accessibility=True) as session:
            env = session.env
            session.start_sound_server("module-null-sink sink_name=desk", "module-null-sink sink_name=speakers")
            subprocess.run(["pactl", "set-default-sink", "speakers"], env=env, check=True)
            subprocess.run(["pactl", "set-default-source", "desk.monitor"], env=env, check=True)
            microphone = Microphone(env, "desk")
            try:
                session.store_settings({"autoCheckUpdates": False, "enabled": True, "variation": False,
                                        "pitchVariationEnabled": False})
                session.app = session.run_app()
                reader.application()
                reader.click(session, reader.find(role="push button", name="Go to section 2"))
                reader.click(session, reader.find(role="push button", name="Record my keyboard"))

                reader.find(role="label", name="Press Q, 4 times", timeout=60)
                # As a user would: each key pressed until the prompt moves on (a take the recorder
                # cannot use is asked for again).
                for key, following in (("q", "Press W, 4 times"), ("w", "Press E, 4 times")):
                    for take in range(12):
                        if reader.find(role="label", name_starts="Press ").name == following:
                            break
                        session.x("xdotool", "keydown", key)
                        microphone.play(STROKES[key][0])
                        time.sleep(0.12)
                        session.x("xdotool", "keyup", key)
                        microphone.play(STROKES[key][1])
                        time.sleep(0.9)
                    reader.find(role="label", name=following, timeout=5)
                session.x("xdotool", "key", "End")
                reader.click(session, reader.find(role="push button", name="Create pack"))
                reader.find(role="list item", name_starts="My keyboard", timeout=60)
                # The button is back once the new pack is selected and its preview has started.
                wait_for(lambda: "enabled" in reader.states(reader.find(role="push button", name="Record my keyboard")),
                         60, "the end of the install")
            finally:
                microphone.close()

            # What the program plays for Q and for W, each found after its own press.
            recording = os.path.join(session.work_dir, "speakers.f32")
            out = open(recording, "wb")
            parec = subprocess.Popen(["parec", "-d", "speakers.monitor", "--raw", "--format=float32le",
                                      "--rate=44100", "--channels=1"], stdout=out, env=env)
            # The monitor gives samples only while something plays into the sink.
            silence = subprocess.Popen(["pacat", "-p", "-d", "speakers", "--raw", "--format=float32le",
                                        "--rate=44100", "--channels=1"], stdin=subprocess.PIPE, env=env)
            silence.stdin.write(b"\0" * 4 * SAMPLE_RATE * 30)
            silence.stdin.flush()

            def samples_from(frame):
                with open(recording, "rb") as data:
                    data.seek(4 * frame)
                    raw = data.read()
                return list(struct.unpack(f"<{len(raw) // 4}f", raw))

            def frames():
                return os.path.getsize(recording) // 4

            try:
                for key in ("q", "w"):
                    wait_for(lambda: first_onset(samples_from(max(0, frames() - SAMPLE_RATE // 2))) is None, 30,
                             "quiet before the key")
                    start = frames()
                    session.x("xdotool", "keydown", key)
                    onset = wait_for(lambda: first_onset(samples_from(start)), 30, f"the sound of {key}")
                    session.x("xdotool", "keyup", key)
                    wait_for(lambda: len(samples_from(start + onset)) > 2 * SAMPLE_RATE // 10, 30, "the stroke's end")
                    heard = samples_from(start + max(0, onset - 132))[: 264 + len(STROKES[key][0])]
                    own = correlation(heard, STROKES[key][0])
                    other = correlation(heard, STROKES["w" if key == "q" else "q"][0])
                    print(f"{key}: correlation with its own stroke {own:.2f}, with the other's {other:.2f}")
                    self.assertGreater(own, 0.6)
                    self.assertGreater(own, 2 * other)
            finally:
                parec.terminate()
                parec.wait()
                out.close()
                silence.kill()
                silence.wait()


if __name__ == "__main__":
    BIN_DIR = sys.argv.pop(1)
    unittest.main()
