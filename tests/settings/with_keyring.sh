#!/usr/bin/env bash
# Runs a program against a real, unlocked gnome-keyring on a private session bus, in a throw-away
# home, with no display (so no unlock prompt can ever wait for a person).
set -euo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.local/share" "$home/.cache" "$home/.config"
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_CONFIG_HOME=$home/.config
unset DISPLAY WAYLAND_DISPLAY
exec dbus-run-session -- bash -c 'echo -n pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec "$@"' keyring "$@"
