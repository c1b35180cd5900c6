#!/usr/bin/env python3
"""Measures whether moving the sound between output devices holds up the key path: the host program
runs on a private X server and a private PulseAudio server with two null sinks, "SinkA" (the
default) and "SinkB" (the stored choice). 150 key presses are typed with no switch, then 150 while
SinkB is removed and added again every 0.6 s (or every SECONDS given), each removal moving the sound to the default and each
return moving it back. Prints the capture-to-mix latency (TOCKO_LATENCY_LOG) of both runs (median,
95th percentile), the difference of the percentiles in mix buffers (512 frames, 11.6 ms; the goal is
2 at most), the number of switches seen, the sink the program's stream sits on at the end (SinkB
when it is loaded), the presses without a latency line (a voice dropped
because it waited longer than 300 ms for a device) and the load average, since other work on the
machine shows in every figure.
Usage: output_switch_latency.py BIN_DIR [SECONDS] (inside dbus-run-session)."""

import os
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop_session import DesktopSession, wait_for  # noqa: E402

PRESSES = 150
MIX_BUFFER_MS = 512 * 1000 / 44100
KEYS = ["q", "h", "a", "l", "space"]


def pactl(env, *arguments):
    return subprocess.run(["pactl", *arguments], env=env, capture_output=True, text=True, check=True).stdout.strip()


def load_sink(env, name):
    return pactl(env, "load-module", "module-null-sink", f"sink_name={name}",
                 f"sink_properties=device.description={name}")


def latencies(log):
    if not os.path.exists(log):
        return []
    return [float(v) for v in open(log).read().split()]


def type_and_collect(session, log, before):
    keys = (KEYS * (PRESSES // len(KEYS) + 1))[:PRESSES]
    session.x("xdotool", "key", "--delay", "70", *keys)
    try:
        wait_for(lambda: len(latencies(log)) >= before + PRESSES, 10, "a latency line for every press")
    except AssertionError:
        pass  # dropped voices leave no line; counted below
    return latencies(log)[before:]


def p95(values):
    ordered = sorted(values)
    return ordered[int(0.95 * (len(ordered) - 1))]


def main(bin_dir, every):
    with DesktopSession(bin_dir) as session:
        env = session.env
        session.start_sound_server()
        # The goal is counted in 512-frame buffers: the output opens at that period.
        env["TOCKO_OUTPUT_TIMING"] = "512/0"
        load_sink(env, "SinkA")
        sink_b = load_sink(env, "SinkB")
        pactl(env, "set-default-sink", "SinkA")
        # A low-latency reader of its monitor keeps a null sink rendering in small blocks, as a sound
        # card would; without one a new stream on it waits a second or two for its first pull. A
        # sink loaded again needs a reader of its own (the old one ends with the sink).
        def keep_pulling(sink):
            session.processes.append(subprocess.Popen(
                ["parec", "-d", f"{sink}.monitor", "--raw", "--latency-msec=10"], env=env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

        keep_pulling("SinkA")
        keep_pulling("SinkB")

        log = os.path.join(session.work_dir, "latency.txt")
        env["TOCKO_LATENCY_LOG"] = log
        session.store_settings({"autoCheckUpdates": False, "outputDevice": "SinkB"})
        # No disk file to wait for: the program's stream on the server says the device opened.
        session.app = session.run_app("--background")
        # The program's stream is the server's only playback stream.
        wait_for(lambda: pactl(env, "list", "short", "sink-inputs") != "", 20, "the program's stream")
        def pressed_and_logged():
            session.x("xdotool", "key", "a")
            time.sleep(0.5)
            return len(latencies(log)) >= 1

        wait_for(pressed_and_logged, 30, "the first latency line (capture on, pack preloaded)")

        quiet = type_and_collect(session, log, len(latencies(log)))

        stop = threading.Event()
        switches = [0]

        def switch_repeatedly():
            module = sink_b
            while not stop.is_set():
                time.sleep(every)
                pactl(env, "unload-module", module)
                switches[0] += 1
                time.sleep(every)
                module = load_sink(env, "SinkB")
                keep_pulling("SinkB")
                switches[0] += 1

        switcher = threading.Thread(target=switch_repeatedly)
        switcher.start()
        try:
            switching = type_and_collect(session, log, len(latencies(log)))
        finally:
            stop.set()
            switcher.join()
        # Where the sound ended up: the program's stream should sit on SinkB when it is loaded.
        def stream_sink():
            sinks = dict(line.split("\t")[:2] for line in pactl(env, "list", "short", "sinks").splitlines())
            streams = pactl(env, "list", "short", "sink-inputs").splitlines()
            return ",".join(sinks.get(line.split("\t")[1], "?") for line in streams)
        sink_b_loaded = "SinkB" in pactl(env, "list", "short", "sinks")
        try:
            wait_for(lambda: stream_sink() == ("SinkB" if sink_b_loaded else "SinkA"), 5, "the stream on its sink")
        except AssertionError:
            pass  # printed below
        final_sink = stream_sink()

    difference = (p95(switching) - p95(quiet)) / MIX_BUFFER_MS
    # The presses that alone put the switching percentile past the goal: those that waited for a device.
    over_goal = sum(1 for value in switching if value > p95(quiet) + 2 * MIX_BUFFER_MS)
    print(f"no_switch_median_ms={statistics.median(quiet):.2f} no_switch_p95_ms={p95(quiet):.2f} presses={len(quiet)}")
    print(f"switching_median_ms={statistics.median(switching):.2f} switching_p95_ms={p95(switching):.2f} "
          f"presses={len(switching)} without_line={PRESSES - len(switching)} over_goal={over_goal} "
          f"device_changes={switches[0]} sink_b_loaded_at_end={sink_b_loaded} stream_on={final_sink}")
    print(f"p95_difference_mix_buffers={difference:.2f} (goal <= 2) switch_every_s={every} "
          f"load_average={' '.join(f'{load:.2f}' for load in os.getloadavg())}")


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 0.6)
