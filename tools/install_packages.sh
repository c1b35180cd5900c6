#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are not installed yet. Another package
# manager at work (unattended upgrades on a new desktop) holds apt's locks for minutes: wait for it
# instead of failing.
# Usage: install_packages.sh PACKAGE...
set -euo pipefail
missing=()
for package in "$@"; do
  dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0
echo "Installing missing packages: ${missing[*]}"

sudo=()
[ "$(id -u)" = 0 ] || sudo=(sudo)
wait_seconds=900
# install waits for dpkg's lock by itself; update's lock on the package lists has no such option.
apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=$wait_seconds)
deadline=$((SECONDS + wait_seconds))
until output=$("${apt[@]}" update -qq 2>&1); do
  if ! grep -q 'Could not get lock' <<<"$output" || [ $SECONDS -ge $deadline ]; then
    echo "$output" >&2
    exit 1
  fi
  [ -n "${announced:-}" ] || { echo "Waiting for another package manager to finish..."; announced=1; }
  sleep 3
done
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
