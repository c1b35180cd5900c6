#!/usr/bin/env bash
# Runs a program against a real, unlocked gnome-keyring on a private session bus, in a throw-away
# home, with no display (so no unlock prompt can ever wait for a person).
set -euo pipefail
source "$(dirname "$0")/throwaway_home.sh"
exec dbus-run-session -- bash -c 'echo -n pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec "$@"' keyring "$@"
