#!/usr/bin/env bash
# Shakes the test suite: runs every test program repeatedly and several at a time while other
# processes keep every core busy, so that a test which only passes on a quiet machine shows
# itself. Each round starts with a cold page cache where the machine lets us drop it.
# Usage: tests/shake.sh [BUILD_DIR] [ROUNDS] [CTEST_ARGS...]   (defaults: build, 3)
set -uo pipefail
build_dir=${1:-build}
rounds=${2:-3}
shift $(($# < 2 ? $# : 2))
cores=$(nproc)

load=()
stop_load() { kill "${load[@]}" 2>/dev/null; wait "${load[@]}" 2>/dev/null; }
trap stop_load EXIT
for _ in $(seq "$cores"); do
  # A busy loop per core, at the same priority as the tests.
  bash -c 'while :; do :; done' &
  load+=($!)
done

failed=0
for round in $(seq "$rounds"); do
  if [ -w /proc/sys/vm/drop_caches ]; then
    sync && echo 3 >/proc/sys/vm/drop_caches
    cache="cold page cache"
  else
    cache="warm page cache (not allowed to drop it)"
  fi
  echo "== round $round of $rounds: $cores busy loops, ctest -j$((cores * 2)), $cache"
  if ! ctest --test-dir "$build_dir" -j $((cores * 2)) --repeat until-fail:2 --output-on-failure \
      --timeout 900 "$@"; then
    failed=$((failed + 1))
  fi
done
echo "== $((rounds - failed)) of $rounds rounds passed"
[ "$failed" -eq 0 ]
