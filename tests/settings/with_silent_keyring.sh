#!/usr/bin/env bash
# Runs a program on a private session bus whose Secret Service never answers (silent_keyring), in
# a throw-away home. Usage: with_silent_keyring.sh SILENT_KEYRING PROGRAM [ARGS...]
set -euo pipefail
source "$(dirname "$0")/throwaway_home.sh"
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
