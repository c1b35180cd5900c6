#!/usr/bin/env python3
"""Key-to-sink latency on a real PulseAudio server: the host program `tocko_tap --background` runs on
a private X server with its sound on a private PulseAudio server's null sink (a reader of its monitor
keeps it rendering in small blocks, as a sound card would). For each output timing, PRESSES keys are
typed at 20 keys/s while two CPU hogs keep both cores of a 2-core machine busy, and:
- capture to first mix of every press comes from TOCKO_LATENCY_LOG;
- the server's part (the stream's buffer and the sink's latency, as `pactl list sink-inputs`
  reports them) is sampled every 50 ms while typing; press i is paired with the sample taken at the
  same share of the run;
- key to sink = capture to mix + the server's part; its median and 95th percentile are printed;
- underruns are the server's own reports ("Implicit underrun" in its debug log) while typing;
- streams counts the program's streams seen while typing (more than one: it opened its output
  again with a longer period after underruns).
Timings: "before" is the earlier output (512 frames, SDL's own request of one buffer from the server,
set with TOCKO_OUTPUT_TIMING=512/0), then the three "Audio latency" choices.
Usage: key_to_sink_latency.py BIN_DIR [PRESSES [HOGS]] (inside dbus-run-session)."""

import os
import re
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop_session import DesktopSession, wait_for  # noqa: E402

KEYS = ["q", "h", "a", "l", "space"]
KEY_DELAY_MS = 50
SAMPLE_EVERY_S = 0.25
RUNS = [("before", {"TOCKO_OUTPUT_TIMING": "512/0"}, "balanced"),
        ("lowest", {}, "lowest"),
        ("balanced (default)", {}, "balanced"),
        ("safe", {}, "safe")]


def pactl(env, *arguments):
    return subprocess.run(["pactl", *arguments], env=env, capture_output=True, text=True).stdout


def latencies(log):
    return [float(v) for v in open(log).read().split()] if os.path.exists(log) else []


def server_parts(env):
    """(stream index, buffer + sink latency in ms) of each playback stream now."""
    parts = []
    for block in pactl(env, "list", "sink-inputs").split("Sink Input #")[1:]:
        buffer = re.search(r"Buffer Latency: (\d+) usec", block)
        sink = re.search(r"Sink Latency: (\d+) usec", block)
        if buffer and sink:
            parts.append((int(block.split()[0]), (int(buffer.group(1)) + int(sink.group(1))) / 1000))
    return parts


def percentile(values, share):
    ordered = sorted(values)
    return ordered[int(share * (len(ordered) - 1))]


def hog():
    return subprocess.Popen([sys.executable, "-c", "while True: pass"])


def measure(bin_dir, presses, hogs, environment, choice):
    with DesktopSession(bin_dir) as session:
        env = session.env
        server_log = os.path.join(session.work_dir, "server.log")
        session.start_sound_server("module-null-sink sink_name=Sink", log=server_log)
        env.update(environment)
        pactl(env, "set-default-sink", "Sink")
        session.processes.append(subprocess.Popen(["parec", "-d", "Sink.monitor", "--raw", "--latency-msec=10"],
                                                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        log = os.path.join(session.work_dir, "latency.txt")
        env["TOCKO_LATENCY_LOG"] = log
        session.store_settings({"autoCheckUpdates": False, "audioLatency": choice})
        session.app = session.run_app("--background")
        wait_for(lambda: server_parts(env), 20, "the program's stream")

        def pressed_and_logged():
            session.x("xdotool", "key", "a")
            time.sleep(0.5)
            return len(latencies(log)) >= 1

        wait_for(pressed_and_logged, 30, "the first latency line (capture on, pack preloaded)")
        # Long enough for the output to fall asleep and its stream to run dry, which the server
        # reports as an underrun: by design, not a gap in any sound, so it is not counted below.
        time.sleep(2.5)
        before = len(latencies(log))
        running = [hog() for _ in range(hogs)]
        samples = []
        streams = set()
        typing = threading.Event()

        def sample():
            while not typing.is_set():
                for stream, part in server_parts(env):
                    streams.add(stream)
                    samples.append(part)
                time.sleep(SAMPLE_EVERY_S)

        sampler = threading.Thread(target=sample)
        try:
            underruns_before = open(server_log, errors="replace").read().count("Implicit underrun")
            sampler.start()
            keys = (KEYS * (presses // len(KEYS) + 1))[:presses]
            session.x("xdotool", "key", "--delay", str(KEY_DELAY_MS), *keys)
            try:
                wait_for(lambda: len(latencies(log)) >= before + presses, 10, "a latency line for every press")
            except AssertionError:
                pass  # dropped voices leave no line; counted below
            underruns = open(server_log, errors="replace").read().count("Implicit underrun") - underruns_before
        finally:
            typing.set()
            sampler.join()
            for process in running:
                process.kill()
                process.wait()
        mixed = latencies(log)[before:]
    key_to_sink = [value + samples[int(i * len(samples) / len(mixed))] for i, value in enumerate(mixed)] if samples else []
    return mixed, samples, key_to_sink, underruns, len(streams)


def main(bin_dir, presses, hogs):
    print(f"presses={presses} cpu_hogs={hogs} keys_per_s={1000 // KEY_DELAY_MS}")
    for name, environment, choice in RUNS:
        mixed, samples, key_to_sink, underruns, streams = measure(bin_dir, presses, hogs, environment, choice)
        if not key_to_sink:
            print(f"{name}: no figures (presses logged {len(mixed)}, server samples {len(samples)})")
            continue
        print(f"{name}: key_to_sink_median_ms={statistics.median(key_to_sink):.2f} "
              f"key_to_sink_p95_ms={percentile(key_to_sink, 0.95):.2f} "
              f"capture_to_mix_median_ms={statistics.median(mixed):.2f} "
              f"server_median_ms={statistics.median(samples):.2f} underruns={underruns} streams={streams} "
              f"presses_without_line={presses - len(mixed)}")
    print(f"load_average={' '.join(f'{load:.2f}' for load in os.getloadavg())}")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 200, int(sys.argv[3]) if len(sys.argv) > 3 else 2)
