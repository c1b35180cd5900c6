"""A private desktop for end-to-end runs: Xvfb, a tray host, the program with its audio going to a
file through SDL's disk driver, and readers for that audio. Used by the e2e tests and by
`make run` on a machine without a display. Run it inside dbus-run-session."""

import array
import json
import os
import shutil
import subprocess
import tempfile
import time

SAMPLE_RATE = 44100


# The session in use, so that a wait that times out can tell whether the program was still running.
_current = None


def wait_for(condition, timeout, what, situation=None):
    """Polls condition until it returns something true; fails after timeout seconds, saying what
    `situation()` (when given) finds at that moment."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    found = f" (found: {situation()})" if situation else ""
    report = _current.program_report() if _current else ""
    raise AssertionError(f"timed out after {timeout} s waiting for {what}{found}{report}")


class DesktopSession:
    def __init__(self, bin_dir, work_dir=None, tray=True, latency_log=None, window_manager=False,
                 screen="1280x800x24", accessibility=False, data_dir="beside"):
        self.bin_dir = bin_dir
        # The build tree's data folder by default; None lets the program find its own.
        self.data_dir = os.path.join(bin_dir, "data") if data_dir == "beside" else data_dir
        self.window_manager = window_manager
        self.screen = screen
        self.owns_work_dir = work_dir is None
        self.work_dir = work_dir or tempfile.mkdtemp(prefix="tocko-e2e-")
        self.audio_path = os.path.join(self.work_dir, "audio.f32")
        self.latency_log = latency_log
        self.tray = tray
        self.accessibility = accessibility
        self.processes = []
        self.app = None
        self.app_log = os.path.join(self.work_dir, "tocko_tap.log")

    # --- the desktop -------------------------------------------------------------------------
    def __enter__(self):
        global _current
        _current = self
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as display_number:
            self.display = ":" + display_number.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display, HOME=self.work_dir,
                        XDG_CONFIG_HOME=os.path.join(self.work_dir, "config"),
                        XDG_DATA_HOME=os.path.join(self.work_dir, "data"),
                        XDG_RUNTIME_DIR=self.work_dir,
                        SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.audio_path,
                        # SDL's disk driver paces itself by sleeping a period at a time; at the
                        # default 128-frame period it falls behind real time on a busy machine and
                        # a sound can land after a listen has ended. The sessions keep the
                        # 512-frame output these tests were written against.
                        TOCKO_OUTPUT_TIMING="512/0",
                        TOCKO_ACCEPT_INJECTED_INPUT="1")
        self.env.pop("TOCKO_DATA_DIR", None)
        if self.data_dir:
            self.env["TOCKO_DATA_DIR"] = self.data_dir
        self.env.pop("QT_QPA_PLATFORM", None)
        # An X11 desktop even when the tests are started from a Wayland session.
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["XDG_SESSION_TYPE"] = "x11"
        self.store_settings({"autoCheckUpdates": False})
        if self.latency_log:
            self.env["TOCKO_LATENCY_LOG"] = self.latency_log
        # The screen readers' bus runs before any program starts, as on a desktop: Qt asks it at its
        # start, in a blocking call, whether a reader is on, and a bus it has to start itself (or one
        # an earlier desktop on this session bus left behind) can hold the program for 25 s.
        self.processes.append(subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher"] + (["--launch-immediately"] if self.accessibility else []),
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(self.accessibility_bus_answers, 60, "the accessibility bus")
        if self.accessibility:
            # Qt joins the bus when told to, as it would for a running reader.
            self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            os.environ["DISPLAY"] = self.display
        if self.window_manager:
            self.processes.append(subprocess.Popen(
                ["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                     30, "the window manager")
        if self.tray:
            # At the bottom, where the 1280 x 720 window at (10, 10) does not cover the icon.
            self.processes.append(subprocess.Popen(
                ["trayer", "--edge", "bottom", "--align", "left", "--widthtype", "request", "--height", "32"],
                env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            wait_for(lambda: self.window_ids("panel"), 30, "the tray host")
        return self

    def accessibility_bus_answers(self):
        """The accessibility bus says whether it is on, as Qt asks at a program's start."""
        return subprocess.run(["dbus-send", "--session", "--print-reply", "--reply-timeout=2000",
                               "--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Get",
                               "string:org.a11y.Status", "string:IsEnabled"],
                              env=self.env, capture_output=True).returncode == 0

    def start_sound_server(self, *modules, log=None):
        """A private PulseAudio server (the native protocol, then `modules`, each a module-load
        line), its debug messages in `log` when given; the program is switched from SDL's disk
        driver to it, opening its output at the timing of its own "Audio latency" choice."""
        config = os.path.join(self.work_dir, "client.conf")
        with open(config, "w") as conf:
            conf.write("autospawn = no\n")
        self.env.update(SDL_AUDIODRIVER="pulseaudio", PULSE_CLIENTCONFIG=config)
        for disk_only in ("SDL_DISKAUDIOFILE", "TOCKO_OUTPUT_TIMING"):
            self.env.pop(disk_only, None)
        command = ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                   "-L", "module-native-protocol-unix auth-anonymous=1"]
        for module in modules:
            command += ["-L", module]
        output = open(log, "w") if log else subprocess.DEVNULL
        if log:
            command += ["-vvvv", "--log-time=1"]
        self.processes.append(subprocess.Popen(command, env=self.env, stdout=output, stderr=output))
        if log:
            output.close()
        wait_for(lambda: subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0, 30,
                 "the sound server")

    def store_settings(self, document):
        """Starts the program from a stored settings document (the private settings file, read before
        the keyring). The desktop runs with no network, so the check for updates stays off."""
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "TockoTap")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "settings.json")
        with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as settings:
            json.dump(document, settings)

    def __exit__(self, *exc):
        global _current
        _current = None
        if self.app and self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        for process in reversed(self.processes):
            process.terminate()
            process.wait()
        if self.owns_work_dir:
            shutil.rmtree(self.work_dir, ignore_errors=True)

    def x(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout

    def window_ids(self, name):
        return self.x("xdotool", "search", "--name", f"^{name}$").split()

    def main_window_state(self):
        """The window manager's state of the main window ("Normal", "Iconic", "Withdrawn"), or
        None while it has given it none."""
        for window in self.x("xdotool", "search", "--classname", "tocko_tap").split():
            if self.x("xdotool", "getwindowname", window).strip() != "tocko_tap":
                continue
            state = self.x("xprop", "-id", window, "WM_STATE")
            if "window state: " in state:
                return state.split("window state: ")[1].split()[0]
        return None

    def main_window_shown(self):
        return any(w[1] == "tocko_tap" for w in self.app_windows())

    def press(self, key, hold=0.12):
        self.x("xdotool", "keydown", key)
        time.sleep(hold)
        self.x("xdotool", "keyup", key)

    # --- the program -------------------------------------------------------------------------
    def start_app(self, *arguments):
        self.app = self.run_app(*arguments)
        wait_for(lambda: os.path.exists(self.audio_path), 30, "the audio device to open")
        return self.app

    def run_app(self, *arguments):
        """Starts the program without waiting for anything (a second start, for instance)."""
        with open(self.app_log, "ab") as log:
            return subprocess.Popen([os.path.join(self.bin_dir, "tocko_tap"), *arguments], env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=log)

    def program_report(self):
        """Whether the program still runs, and the last of what it said."""
        if not self.app:
            return ""
        code = self.app.poll()
        state = "still running" if code is None else f"ended with {code}"
        try:
            with open(self.app_log, errors="replace") as log:
                said = "".join(log.readlines()[-15:])
        except OSError:
            said = ""
        return f" (the program: {state}; its last messages:\n{said})"

    def app_windows(self):
        """The program's visible windows: (id, name, x, y, width, height)."""
        windows = []
        for window in self.x("xdotool", "search", "--onlyvisible", "--classname", "tocko_tap").split():
            geometry = self.x("xdotool", "getwindowgeometry", window)
            if "Position: " not in geometry:
                continue  # gone meanwhile
            x, y = geometry.split("Position: ")[1].split()[0].split(",")
            width, height = geometry.split("Geometry: ")[1].split()[0].split("x")
            name = self.x("xdotool", "getwindowname", window).strip()
            windows.append((window, name, int(x), int(y), int(width), int(height)))
        return windows

    def tray_icon_ids(self):
        """The program's icon in the tray host, while it has one: its only small window."""
        return [w[0] for w in self.app_windows() if w[4] <= 64 and w[5] <= 64]

    def tray_menu_ids(self):
        return [w[0] for w in self.app_windows() if w[1] != "tocko_tap" and (w[4] > 64 or w[5] > 64)]

    def click_tray_icon(self, button):
        # Read once: the icon's window can be remade between two readings (a new icon image).
        icon = wait_for(lambda: [w for w in self.app_windows() if w[4] <= 64 and w[5] <= 64], 30, "the tray icon")[0]
        self.x("xdotool", "mousemove", str(icon[2] + icon[4] // 2), str(icon[3] + icon[5] // 2), "click", str(button))

    def choose_from_tray_menu(self, keys):
        """Opens the tray menu with a right click and picks an entry with the keyboard."""
        self.click_tray_icon(3)
        wait_for(self.tray_menu_ids, 30, "the tray menu")
        self.x("xdotool", "key", *keys)
        wait_for(lambda: not self.tray_menu_ids(), 30, "the tray menu to close")

    # --- the audio file ----------------------------------------------------------------------
    def audio_frames(self):
        return os.path.getsize(self.audio_path) // 8

    def audio_since(self, frame):
        with open(self.audio_path, "rb") as audio:
            audio.seek(frame * 8)
            samples = array.array("f")
            samples.frombytes(audio.read())
        return samples

    def wait_until_audio_reaches(self, frame):
        """Waits until the file holds `frame` frames, or until the output has gone to sleep short
        of it: with nothing to play it writes a second of silence and then next to nothing, and
        all it would have written is silence."""
        wait_for(lambda: self.audio_frames() >= frame or self.silent_for(OUTPUT_SLEEPS_AFTER), 30,
                 "the audio file to catch up")

    def silent_for(self, seconds):
        """The last `seconds` written are silent."""
        end = self.audio_frames()
        start = end - int(seconds * SAMPLE_RATE)
        return start >= 0 and max(map(abs, self.audio_since(start)[: 2 * (end - start)]), default=0) < QUIET

    def onsets_since(self, frame, seconds):
        """The sounds that start in the `seconds` of audio from `frame` on, once it is written."""
        end = frame + int(seconds * SAMPLE_RATE)
        self.wait_until_audio_reaches(end)
        return sound_onsets(self.audio_since(frame)[: 2 * (end - frame)])

    def listen_while(self, act, expect=None):
        """Runs act() and returns the onsets of the sounds that started meanwhile or within 0.4 s
        after it: timed by the clock, since xdotool's own time adds to every step. With `expect`,
        a busy machine may play the last sounds later: listening goes on until that many have
        started (or a deadline only a hang reaches), and 0.4 s more for any that should not."""
        start, began = self.audio_frames(), time.monotonic()
        act()
        acted = time.monotonic() - began
        if expect:
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline:
                written = (self.audio_frames() - start) / SAMPLE_RATE
                if len(self.onsets_since(start, written)) >= expect:
                    acted = max(acted, written)
                    break
                time.sleep(0.1)
        return self.onsets_since(start, acted + 0.4)

    def play_and_listen(self, keys, gap=0.3, expect=None):
        """Presses and releases each key `gap` seconds apart; returns the onsets heard."""
        def play():
            for key in keys:
                self.press(key, hold=gap)
                time.sleep(gap)
        return self.listen_while(play, expect)

    def wait_until_quiet(self, seconds=0.3):
        """Waits until the last `seconds` of written audio are silent: the sounds of keys pressed
        before (a menu's, say) have ended."""
        wait_for(lambda: self.silent_for(seconds), 30, "the sounds to end")


ONSET = 0.02  # a sound starts where a 5 ms window is louder than this
QUIET = ONSET / 4  # and is over where the windows stay below this
OUTPUT_SLEEPS_AFTER = 1.0  # seconds of rest after which the program's output sleeps


def sound_onsets(samples, window_ms=5, threshold=ONSET):
    """Start of each sound in interleaved stereo samples: (frame, left peak, right peak) of the
    first window louder than threshold after a quiet stretch (the samples start as one), with
    the peaks of its first 40 ms. A soft window just before the loud one (a sound's first
    milliseconds) belongs to its onset and does not end the quiet stretch."""
    window = SAMPLE_RATE * window_ms // 1000
    frames = len(samples) // 2
    peaks = []
    for start in range(0, frames - window, window):
        chunk = samples[2 * start:2 * (start + window)]
        peaks.append((max(abs(v) for v in chunk[0::2]), max(abs(v) for v in chunk[1::2])))
    onsets = []
    armed, quiet_windows = True, 4
    for index, (left, right) in enumerate(peaks):
        level = max(left, right)
        if level > threshold and armed:
            body = peaks[index:index + 8]
            onsets.append((index * window, max(p[0] for p in body), max(p[1] for p in body)))
            armed = False
        quiet_windows = 0 if level > threshold / 4 else quiet_windows + 1
        armed = armed or quiet_windows >= 4
    return onsets
