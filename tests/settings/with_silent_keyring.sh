#!/usr/bin/env bash
# Runs a program on a private session bus whose Secret Service never answers (silent_keyring), in
# a throw-away home. Usage: with_silent_keyring.sh SILENT_KEYRING PROGRAM [ARGS...]
set -euo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.local/share" "$home/.cache" "$home/.config"
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_CONFIG_HOME=$home/.config
unset DISPLAY WAYLAND_DISPLAY
exec dbus-run-session -- bash -c '
  set -euo pipefail
  exec 3< <(exec "$1")
  stub=$!
  read -r -t 10 line <&3
  [ "$line" = ready ] || { echo "the silent keyring did not start" >&2; exit 1; }
  shift
  status=0
  "$@" || status=$?
  kill "$stub"
  exit $status' silent "$@"
