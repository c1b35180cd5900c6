#!/usr/bin/env python3
"""Measures the host program `tocko_tap --background` on a private X server under a window manager
(as every desktop has one, tray or not: without one nothing could minimise the tray-less start's
window), its sound going to SDL's disk driver, once with a tray host and once without:
- idle CPU (% of one core, all threads, the audio thread included) over 30 quiet seconds once the
  default pack is preloaded, and the main thread's wake-ups per second over the same time;
- CPU seconds spent on 200 keys typed at 20 keys/s (xdotool), counted until the last sound ends,
  and how much of it the GUI thread and SDL's audio thread took;
- resident and private dirty memory after the keys (/proc/PID/smaps_rollup);
- whether Qt Network, libssl and Kerberos are mapped (/proc/PID/maps), which they need not be
  until an update check or a feedback submission runs;
then the same 200 keys and the same counts for key_sound_floor (bench/key_sound_floor.cpp, built by
the `benchmarks` target into BIN_DIR): XInput2 keys and one click a key through SDL's disk driver,
nothing else, the least any program answering keys with sounds spends in this harness;
then, in a third run, the capture-to-mix latency of 200 presses (median and 95th percentile, from
TOCKO_LATENCY_LOG, whose polling costs CPU of its own and is therefore left out of the others), and
of 20 single presses each typed once the output has gone to sleep.
Each figure is the median of RUNS runs (default 3) to ride out a busy machine.
With --typing, only the CPU for the 200 keys, of the program (with a tray host) and of
key_sound_floor in turn, RUNS rounds, each figure printed as its lowest and its median: the best of
several rounds is what the code costs when the machine is busy with other work.
With CHECK_BIN_DIR, a build configured with -DTOCKO_UPDATE_URL=http://127.0.0.1:47891/updates/latest
(the address is fixed at build time), one more run turns the update check on, answers it from a
server on 127.0.0.1, and reports the network libraries mapped and the memory once it has asked.
Usage: host_latency_footprint.py BIN_DIR [RUNS [CHECK_BIN_DIR]] [--typing] (inside dbus-run-session)."""

import http.server
import os
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop_session import OUTPUT_SLEEPS_AFTER, DesktopSession, wait_for  # noqa: E402

PRESSES = 200
WAKING_PRESSES = 20
KEYS_PER_SECOND = 20
IDLE_SECONDS = 30
PRELOAD_SECONDS = 4
NETWORK_LIBRARIES = ("libQt6Network", "libssl", "libcrypto", "libgssapi_krb5", "libkrb5")
UPDATE_CHECK_PORT = 47891


def rollup_mb(pid, field):
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024


def cpu_seconds(pid):
    """User and system time of every thread of the process."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def thread_cpu_seconds(pid):
    """CPU seconds of each live thread by name (/proc/PID/task/TID/schedstat, in nanoseconds): the
    split of the whole-process figure between the GUI thread and SDL's audio thread."""
    seconds = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as comm, open(f"/proc/{pid}/task/{tid}/schedstat") as stat:
                name = "main" if tid == str(pid) else "audio" if comm.read().startswith("SDLAudio") else "other"
                seconds[name] = seconds.get(name, 0.0) + int(stat.read().split()[0]) / 1e9
        except FileNotFoundError:
            pass  # the thread ended meanwhile
    return seconds


def main_thread_switches(pid):
    with open(f"/proc/{pid}/task/{pid}/status") as status:
        return sum(int(line.split()[1]) for line in status
                   if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))


def mapped_network_libraries(pid):
    with open(f"/proc/{pid}/maps") as maps:
        text = maps.read()
    return sorted({name for name in NETWORK_LIBRARIES if name in text})


def type_keys(session):
    keys = ["q", "h", "a", "l", "space"] * (PRESSES // 5)
    session.x("xdotool", "key", "--delay", str(1000 // KEYS_PER_SECOND), *keys)


def key_cpu(session, pid):
    """CPU seconds of the whole process for the 200 keys, and the GUI and audio threads' shares."""
    cpu_before, threads_before = cpu_seconds(pid), thread_cpu_seconds(pid)
    type_keys(session)
    time.sleep(1)  # the last sounds and the effects' tails
    spent = cpu_seconds(pid) - cpu_before
    threads_after = thread_cpu_seconds(pid)
    split = {f"cpu_200_keys_{name}_thread_s": threads_after.get(name, 0.0) - threads_before.get(name, 0.0)
             for name in ("main", "audio")}
    return {"cpu_200_keys_s": spent, **split}


def footprint(bin_dir, tray):
    with DesktopSession(bin_dir, tray=tray, window_manager=True) as session:
        app = session.start_app("--background")
        time.sleep(PRELOAD_SECONDS)
        cpu_before, switches_before = cpu_seconds(app.pid), main_thread_switches(app.pid)
        time.sleep(IDLE_SECONDS)
        idle_cpu = (cpu_seconds(app.pid) - cpu_before) / IDLE_SECONDS * 100
        wakeups = (main_thread_switches(app.pid) - switches_before) / IDLE_SECONDS

        keys = key_cpu(session, app.pid)
        return {"idle_cpu_percent": idle_cpu, "main_thread_wakeups_per_s": wakeups, **keys,
                "resident_mb": rollup_mb(app.pid, "Rss"), "private_dirty_mb": rollup_mb(app.pid, "Private_Dirty"),
                "network_libraries": ",".join(mapped_network_libraries(app.pid)) or "none"}


def latency(bin_dir):
    with DesktopSession(bin_dir) as session:
        log = os.path.join(session.work_dir, "latency.txt")
        session.env["TOCKO_LATENCY_LOG"] = log
        session.start_app("--background")
        time.sleep(PRELOAD_SECONDS)
        type_keys(session)
        wait_for(lambda: os.path.exists(log) and len(open(log).read().split()) >= PRESSES, 30,
                 "a latency line for every press")
        values = sorted(float(v) for v in open(log).read().split())
        # Single keys, each once the output has gone to sleep: the first key after a pause.
        for _ in range(WAKING_PRESSES):
            wait_for(lambda: output_sleeps(session), 30, "the output to sleep")
            lines = len(open(log).read().split())
            session.x("xdotool", "key", "q")
            wait_for(lambda: len(open(log).read().split()) > lines, 30, "the key's latency line")
        waking = sorted(float(v) for v in open(log).read().split()[len(values):])
    return percentiles(values) + percentiles(waking)


def output_sleeps(session):
    """After a second of silence, the file has stopped growing in real time: awake, the output
    would write 8 blocks in 100 ms, asleep it writes one every half second."""
    if not session.silent_for(OUTPUT_SLEEPS_AFTER):
        return False
    before = session.audio_frames()
    time.sleep(0.1)
    return session.audio_frames() - before <= 512


def percentiles(values):
    """Median and 95th percentile of sorted values."""
    return statistics.median(values), values[int(0.95 * (len(values) - 1))]


class UpdateServer(http.server.ThreadingHTTPServer):
    """Answers every update check with "no newer version" and notes that one was asked."""

    def __init__(self):
        self.asked = threading.Event()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                server.asked.set()
                self.send_response(404)
                self.end_headers()

            def log_message(self, *args):
                pass

        super().__init__(("127.0.0.1", UPDATE_CHECK_PORT), Handler)


def network_after_update_check(check_bin_dir, data_dir):
    with UpdateServer() as server, DesktopSession(check_bin_dir, tray=True, window_manager=True,
                                                  data_dir=data_dir) as session:
        threading.Thread(target=server.serve_forever, daemon=True).start()
        session.store_settings({"autoCheckUpdates": True})
        app = session.start_app("--background")
        wait_for(server.asked.is_set, 60, "the update check's request")
        wait_for(lambda: "libQt6Network" in mapped_network_libraries(app.pid), 30, "Qt Network mapped")
        server.shutdown()
        return {"network_libraries": ",".join(mapped_network_libraries(app.pid)),
                "resident_mb": rollup_mb(app.pid, "Rss"), "private_dirty_mb": rollup_mb(app.pid, "Private_Dirty")}


def typing(bin_dir):
    with DesktopSession(bin_dir, tray=True, window_manager=True) as session:
        app = session.start_app("--background")
        time.sleep(PRELOAD_SECONDS)
        return key_cpu(session, app.pid)


def typing_rounds(bin_dir, runs):
    """The program and the floor in turn, so that both see the same load."""
    ours, floors = [], []
    for _ in range(runs):
        ours.append(typing(bin_dir))
        floors.append(floor(bin_dir))
    for label, results in (("with_tray", ours), ("floor", floors)):
        for key in results[0]:
            values = sorted(result[key] for result in results)
            print(f"{label} {key} lowest={values[0]:.3f} median={statistics.median(values):.3f} "
                  f"all={','.join(f'{v:.3f}' for v in values)}")


def floor(bin_dir):
    with DesktopSession(bin_dir, tray=True, window_manager=True) as session:
        with open(session.app_log, "ab") as log:
            program = subprocess.Popen([os.path.join(bin_dir, "key_sound_floor")], env=session.env,
                                       stdout=subprocess.DEVNULL, stderr=log)
        try:
            wait_for(lambda: os.path.exists(session.audio_path), 30, "the floor's audio device to open")
            time.sleep(1)
            return key_cpu(session, program.pid)
        finally:
            program.terminate()
            program.wait()


def medians(runs):
    result = {}
    for key, value in runs[0].items():
        result[key] = statistics.median(run[key] for run in runs) if isinstance(value, float) else value
    return result


def print_figures(label, figures):
    print(label + " " + " ".join(f"{k}={v:.3f}" if isinstance(v, float) else f"{k}={v}" for k, v in figures.items()))


def main(bin_dir, runs, check_bin_dir):
    print(f"load_average={os.getloadavg()[0]:.2f}")
    for tray, label in ((True, "with_tray"), (False, "without_tray")):
        print_figures(label, medians([footprint(bin_dir, tray) for _ in range(runs)]))
    if os.path.exists(os.path.join(bin_dir, "key_sound_floor")):
        print_figures("floor", medians([floor(bin_dir) for _ in range(runs)]))
    else:
        print("floor: not built (cmake --build BUILD --target key_sound_floor)")
    median_ms, p95_ms, waking_median_ms, waking_p95_ms = latency(bin_dir)
    print(f"latency_median_ms={median_ms:.2f} latency_p95_ms={p95_ms:.2f} presses={PRESSES}")
    print(f"waking_latency_median_ms={waking_median_ms:.2f} waking_latency_p95_ms={waking_p95_ms:.2f} "
          f"presses={WAKING_PRESSES}")
    if check_bin_dir:
        print_figures("after_update_check",
                      network_after_update_check(check_bin_dir, os.path.join(bin_dir, "data")))
    print(f"load_average={os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    arguments = [a for a in sys.argv[1:] if a != "--typing"]
    runs = int(arguments[1]) if len(arguments) > 1 else 3
    if "--typing" in sys.argv:
        print(f"load_average={os.getloadavg()[0]:.2f}")
        typing_rounds(arguments[0], runs)
        print(f"load_average={os.getloadavg()[0]:.2f}")
    else:
        main(arguments[0], runs, arguments[2] if len(arguments) > 2 else None)
