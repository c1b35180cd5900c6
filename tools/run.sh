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
# The demo's session bus and the services it starts keep their files inside the demo folder.
mkdir -p "$build/demo/session-home"
HOME="$build/demo/session-home" XDG_DATA_HOME="$build/demo/session-home/.local/share" \
  exec dbus-run-session -- python3 "$here/headless_demo.py" "$build/bin" "$build/demo"
