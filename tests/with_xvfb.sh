#!/usr/bin/env bash
# Runs a command on a private X server of its own. Xvfb picks a free display and tells it
# (-displayfd), so tests running side by side never race for one display as `xvfb-run -a` does.
# -noreset: a test that closes its last connection must not find the server resetting when it
# connects again.
# Usage: with_xvfb.sh SCREEN COMMAND... (SCREEN as Xvfb takes it, e.g. 1280x800x24)
set -euo pipefail
screen=$1
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 1200); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || { echo "with_xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$dir/display" ] || { echo "with_xvfb: Xvfb named no display" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$dir/display")" "$@"
