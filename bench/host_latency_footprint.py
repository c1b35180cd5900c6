#!/usr/bin/env python3
"""Measures the host program on a private X server: capture-to-mix latency of 200 key presses
(median, 95th percentile; from TOCKO_LATENCY_LOG), resident memory of `tocko_tap --background`
once the default pack is preloaded and again after the presses, CPU use over 10 idle seconds, and
resident memory of a run with its window shown.
Usage: host_latency_footprint.py BIN_DIR (inside dbus-run-session)."""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop_session import DesktopSession, wait_for  # noqa: E402

PRESSES = 200


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024


def proportional_mb(pid):
    """Resident memory with each shared page counted as a share among the processes using it."""
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Pss:"):
                return int(line.split()[1]) / 1024


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main(bin_dir):
    # With a tray host, as on a desktop that has one: `--background` then keeps the window hidden.
    with DesktopSession(bin_dir) as session:
        log = os.path.join(session.work_dir, "latency.txt")
        session.env["TOCKO_LATENCY_LOG"] = log
        app = session.start_app("--background")
        time.sleep(3)  # preload of the default pack
        rss = resident_mb(app.pid)
        before = cpu_seconds(app.pid)
        time.sleep(10)
        idle_cpu = (cpu_seconds(app.pid) - before) / 10 * 100

        keys = ["q", "h", "a", "l", "space"] * (PRESSES // 5)
        session.x("xdotool", "key", "--delay", "70", *keys)
        wait_for(lambda: os.path.exists(log) and len(open(log).read().split()) >= PRESSES, 20,
                 "a latency line for every press")
        latencies = sorted(float(v) for v in open(log).read().split())
        rss_after = resident_mb(app.pid)
        pss_after = proportional_mb(app.pid)
    with DesktopSession(bin_dir, tray=False) as session:
        app = session.start_app()
        wait_for(session.main_window_shown, 20, "the window")
        time.sleep(3)
        rss_window = resident_mb(app.pid)
    p95 = latencies[int(0.95 * (len(latencies) - 1))]
    print(f"latency_median_ms={statistics.median(latencies):.2f} latency_p95_ms={p95:.2f} presses={len(latencies)}")
    print(f"resident_mb={rss:.1f} resident_after_presses_mb={rss_after:.1f} proportional_after_presses_mb={pss_after:.1f}"
          f" idle_cpu_percent={idle_cpu:.2f}")
    print(f"resident_window_mb={rss_window:.1f}")


if __name__ == "__main__":
    main(sys.argv[1])
