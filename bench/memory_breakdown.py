#!/usr/bin/env python3
"""Where the memory of `tocko_tap` goes, on a private X server under a window manager, its sound
going to SDL's disk driver, in these states:
- `--background` with a tray host, once the default pack is preloaded;
- `--background` without a tray host;
- the window shown (started without `--background`, with a tray host) with the accessibility
  bridge on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 and a screen readers' bus), as a screen reader user
  has it; then, in the same run, once every section has been visited through the side rail's
  markers (pressed over AT-SPI) and the reader has read every node's name and role; then once the
  window is closed to the tray again (Alt+F4 through the window manager).
For each: resident (Rss), proportional (Pss), private (Private_Clean + Private_Dirty) and anonymous
memory from /proc/PID/smaps_rollup. Private counts a library's pages as ours whenever no other
process maps them at that moment, so it moves with what else runs; anonymous memory (heap, arenas,
stacks, the decoded recordings and images) is the program's own and steady. Then Rss, Pss and
private per kind of mapping from /proc/PID/smaps: the heap
(the main malloc arena), other malloc arenas, thread stacks, other anonymous memory, shared memory
(X images), the typefaces, and the mapped files by library family. With --malloc, glibc's own
account of each arena (malloc_info, read through gdb, which stops the program for a moment).
Each state's figures are the median of RUNS runs (default 3).
Each run has a session bus of its own (dbus-run-session). Usage: memory_breakdown.py BIN_DIR [RUNS]
[--malloc], with Debian's /usr/bin/python3, which has python3-pyatspi."""

import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop_session import DesktopSession, wait_for  # noqa: E402

SETTLE_SECONDS = 4  # the pack's preload, or the window's first paint and the bridge's first questions
FIELDS = ("Rss", "Pss", "Private")
SECTIONS = 5  # the side rail's markers, "Go to section 1" to "Go to section 5"
PAGE_GLIDE_SECONDS = 1.5  # the pager's glide and the section's first paint
# A glibc arena other than the main one reserves 64 MiB of address space (HEAP_MAX_SIZE on 64-bit).
ARENA_RESERVE_KB = 64 * 1024
FAMILIES = (  # mapped files by the first pattern their path matches
    ("typefaces", r"\.(ttf|otf|pfb|woff2?)$|/fonts/"),
    ("qt", r"/libQt6"),
    ("icu", r"/libicu"),
    ("our program", r"/libapp\.so|/tocko_tap$"),
    ("audio (sdl, pulse, sndfile and codecs)", r"/lib(SDL2|pulse|sndfile|FLAC|vorbis|ogg|opus|mpg123|mp3lame|asound)"),
    ("x and gl", r"/lib(X|xcb|GL|EGL|drm|gbm|LLVM|wayland)|/dri/"),
    ("c and c++ runtime", r"/(libc|libm|libstdc\+\+|libgcc_s|ld-linux-x86-64)[.-]"),
    ("glib, dbus and accessibility", r"/lib(glib|gobject|gio|gmodule|dbus|atspi|atk)"),
    ("locale and caches", r"/usr/lib/locale/|\.cache|/var/cache/"),
)


def rollup(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as lines:
        for line in lines:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "kB":
                values[parts[0].rstrip(":")] = int(parts[1])
    return {"Rss": values["Rss"], "Pss": values["Pss"],
            "Private": values["Private_Clean"] + values["Private_Dirty"], "Anonymous": values["Anonymous"]}


def mappings(pid):
    """Each mapping of the process: (start, end, permissions, path, {field: kB})."""
    result = []
    with open(f"/proc/{pid}/smaps") as lines:
        current = None
        for line in lines:
            head = re.match(r"([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$", line)
            if head:
                current = [int(head[1], 16), int(head[2], 16), head[3], head[4].strip(), {}]
                result.append(current)
            elif current and line.split()[-1:] == ["kB"]:
                name, value = line.split()[:2]
                current[4][name.rstrip(":")] = int(value)
    return result


def kind(index, maps):
    start, end, permissions, path, _ = maps[index]
    if path == "[heap]":
        return "heap (main malloc arena)"
    if path.startswith("[stack"):
        return "main thread stack"
    if path.startswith(("/SYSV", "/dev/shm", "/memfd:", "/dev/dri")) or "(deleted)" in path:
        return "shared memory (X images, memfd)"
    if path.startswith("["):
        return "kernel ([vdso], [vvar])"
    if path:
        for family, pattern in FAMILIES:
            if re.search(pattern, path):
                return family
        return "other files"
    # Anonymous: an arena is a read-write part followed by its reserve without access, 64 MiB in
    # all and 64 MiB aligned; a thread stack is a read-write part right above a one-page guard.
    size_kb = (end - start) // 1024
    following = maps[index + 1] if index + 1 < len(maps) else None
    if start % (ARENA_RESERVE_KB * 1024) == 0 and following and following[2].startswith("---") \
            and following[0] == end and size_kb + (following[1] - following[0]) // 1024 == ARENA_RESERVE_KB:
        return "other malloc arenas"
    if start % (ARENA_RESERVE_KB * 1024) == 0 and size_kb == ARENA_RESERVE_KB and permissions.startswith("rw"):
        return "other malloc arenas"
    previous = maps[index - 1] if index > 0 else None
    if previous and previous[2].startswith("---") and previous[1] == start and previous[1] - previous[0] == 4096 \
            and not previous[3]:
        return "thread stacks"
    return "other anonymous"


def breakdown(pid):
    maps = mappings(pid)
    kinds = {}
    for index, mapping in enumerate(maps):
        fields = mapping[4]
        values = {"Rss": fields.get("Rss", 0), "Pss": fields.get("Pss", 0),
                  "Private": fields.get("Private_Clean", 0) + fields.get("Private_Dirty", 0)}
        total = kinds.setdefault(kind(index, maps), dict.fromkeys(FIELDS, 0))
        for field in FIELDS:
            total[field] += values[field]
    return kinds


def malloc_info(pid):
    """glibc's account of each arena: the system memory it holds and how much of it is free."""
    out = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx",
                          "-ex", "call (void) setvbuf(stderr, 0, 2, 0)",
                          "-ex", "call (int) malloc_info(0, stderr)"],
                         capture_output=True, text=True, timeout=120)
    text = out.stdout + out.stderr
    arenas = re.findall(r'<heap nr="(\d+)">.*?<total type="fast" count="\d+" size="(\d+)"/>'
                        r'<total type="rest" count="\d+" size="(\d+)"/>.*?<system type="current" size="(\d+)"/>',
                        text.replace("\n", ""))
    return [(int(nr), int(system) // 1024, (int(fast) + int(rest)) // 1024) for nr, fast, rest, system in arenas]


def figures_of(pid, with_malloc):
    figures = {"total": rollup(pid), **breakdown(pid)}
    figures["threads"] = len(os.listdir(f"/proc/{pid}/task"))
    if with_malloc:
        figures["malloc"] = malloc_info(pid)
    return figures


def background(bin_dir, tray, with_malloc):
    with DesktopSession(bin_dir, tray=tray, window_manager=True) as session:
        app = session.start_app("--background")
        if tray:
            wait_for(session.tray_icon_ids, 30, "the tray icon")
        time.sleep(SETTLE_SECONDS)
        return {f"background_{'with' if tray else 'without'}_tray": figures_of(app.pid, with_malloc)}


def in_own_session(bin_dir, state, with_malloc):
    """Each run in a session bus and a process of its own: an accessibility bus launcher started
    for one run (the program asks for one) outlives its X server and would answer the next run's
    program from there, and AT-SPI's client keeps the first accessibility bus it met."""
    with tempfile.NamedTemporaryFile(mode="r", suffix=".json") as figures:
        command = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), bin_dir,
                   f"--once={state}:{figures.name}"] + (["--malloc"] if with_malloc else [])
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        return json.load(figures)


def window_once(bin_dir, with_malloc):
    import screen_reader  # python3-pyatspi, imported here so the background states run without it

    result = {}
    with DesktopSession(bin_dir, tray=True, window_manager=True, accessibility=True) as session:
        app = session.start_app()
        wait_for(session.main_window_shown, 60, "the window")
        screen_reader.application()
        time.sleep(SETTLE_SECONDS)
        result["window_shown_accessible"] = figures_of(app.pid, with_malloc)

        for section in (*range(2, SECTIONS + 1), 1):
            screen_reader.find(name=f"Go to section {section}").queryAction().doAction(0)
            time.sleep(PAGE_GLIDE_SECONDS)
        for node in screen_reader.nodes(screen_reader.application()):
            try:
                node.name, node.getRoleName()
            except Exception:  # a node that went away meanwhile
                continue
        time.sleep(SETTLE_SECONDS)
        result["window_every_section_read"] = figures_of(app.pid, with_malloc)

        shown = [w for w in session.app_windows() if w[1] == "tocko_tap"][0][0]
        session.x("xdotool", "windowactivate", "--sync", shown)
        session.x("xdotool", "key", "alt+F4")
        wait_for(lambda: not session.main_window_shown(), 30, "the window to close to the tray")
        time.sleep(SETTLE_SECONDS)
        result["window_closed_to_tray"] = figures_of(app.pid, with_malloc)
    return result


def median_figures(runs):
    result = {}
    for key, value in runs[0].items():
        if isinstance(value, dict):
            result[key] = {field: statistics.median(run.get(key, {}).get(field, 0) for run in runs) for field in value}
        elif isinstance(value, int):
            result[key] = statistics.median(run[key] for run in runs)
        else:
            result[key] = value
    return result


def mb(kb):
    return f"{kb / 1024:6.1f}"


def print_state(state, figures):
    total = figures["total"]
    print(f"{state}: resident {mb(total['Rss'])} MB, proportional {mb(total['Pss'])} MB, "
          f"private {mb(total['Private'])} MB, anonymous {mb(total['Anonymous'])} MB, threads {figures['threads']:.0f}")
    print(f"  {'kind':42} {'Rss':>6} {'Pss':>6} {'Private':>7}  (MB)")
    parts = sorted(((k, v) for k, v in figures.items() if isinstance(v, dict) and k != "total"),
                   key=lambda item: -item[1]["Rss"])
    for name, values in parts:
        print(f"  {name:42} {mb(values['Rss'])} {mb(values['Pss'])} {mb(values['Private']):>7}")
    for number, system_kb, free_kb in figures.get("malloc", []):
        print(f"  malloc arena {number}: holds {mb(system_kb)} MB from the system, {mb(free_kb)} MB of it free")


def main(bin_dir, runs, with_malloc):
    print(f"load_average={os.getloadavg()[0]:.2f}")
    for state in ("with_tray", "without_tray", "window"):
        results = [in_own_session(bin_dir, state, with_malloc) for _ in range(runs)]
        for name in results[0]:
            print_state(name, median_figures([result[name] for result in results]))
    print(f"load_average={os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
    once = [a.split("=", 1)[1].split(":", 1) for a in sys.argv if a.startswith("--once=")]
    if once:
        state, out_path = once[0]
        with_malloc = "--malloc" in sys.argv
        figures = window_once(arguments[0], with_malloc) if state == "window" else \
            background(arguments[0], state == "with_tray", with_malloc)
        with open(out_path, "w") as out:
            json.dump(figures, out)
    else:
        main(arguments[0], int(arguments[1]) if len(arguments) > 1 else 3, "--malloc" in sys.argv)
