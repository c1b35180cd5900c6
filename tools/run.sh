#!/usr/bin/env bash
# `make run`: starts TockoTap from the build folder. With a display it is the program itself.
# Without one (a server, CI) it shows what the program does on a private X server: types a short
# passage through XTest, records the sound to a WAV file and the screen to a PNG, then quits.
# Usage: tools/run.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/bin/tocko_tap"
fi

echo "No display: running the headless demo on a private X server."
# The demo's session bus and the services it starts keep their files inside the demo folder. The
# keyring starts unlocked before the program asks it for the settings: a locked one would call its
# password prompter, which has no one to answer and fills the terminal with its complaints. Only
# the keyring's own start-up chatter is sent away; the program's messages still reach the terminal,
# and so does the bus, but for its complaint that it may not raise its file limit (a container run
# as root).
mkdir -p "$build/demo/session-home"
HOME="$build/demo/session-home" XDG_DATA_HOME="$build/demo/session-home/.local/share" \
  exec dbus-run-session -- bash -c 'echo -n demo | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
                                    exec python3 "$@"' demo "$here/headless_demo.py" "$build/bin" "$build/demo" \
  2> >(grep -v --line-buffered 'Failed to set fd limit' >&2)
