#!/usr/bin/env bash
# Configures (once), builds and runs the Win32 backend tests under a private Wine prefix.
# Usage: run_wine_suite.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
toolchain="$source_dir/../../cmake/mingw-w64.cmake"
# Top-level windows (the focus watcher's tests) need a display; an X server of its own otherwise.
if [ -z "${DISPLAY:-}" ]; then
  exec bash "$source_dir/../with_xvfb.sh" 1024x768x24 bash "$0" "$@"
fi

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build_dir" -j "$(nproc)"

export WINEPREFIX="$build_dir/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree,mshtml="
# A crashing test would otherwise wait on the debugger or exit 0; a persistent server and a
# booted prefix save seconds per test.
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k || true' EXIT
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
ctest --test-dir "$build_dir" --output-on-failure
