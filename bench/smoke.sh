#!/usr/bin/env bash
# Runs every benchmark program of the build once, briefly: a benchmark that no longer builds,
# crashes or reports an error fails here instead of rotting until someone quotes its figures.
# The host benchmarks need an X server and an accessibility bus; the caller provides them
# (see tests/CMakeLists.txt). Usage: bench/smoke.sh BUILD_DIR
set -uo pipefail
build=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
shopt -s nullglob
programs=("$build"/bin/*_bench)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no benchmark programs in $build/bin: build the benchmarks target first" >&2
  exit 1
fi
failed=0
passed=0
for program in "${programs[@]}"; do
  name=$(basename "$program")
  # One short run of each benchmark: the figures mean nothing here, only that it runs.
  if ! TOCKO_DATA_DIR="$build/bin/data" "$program" --benchmark_min_time=0 --benchmark_repetitions=1 \
      --benchmark_format=json --benchmark_out="$out/$name.json" --benchmark_out_format=json \
      >"$out/$name.log" 2>&1; then
    echo "FAILED $name: exited with $?"
    tail -n 20 "$out/$name.log"
    failed=$((failed + 1))
    continue
  fi
  if ! python3 - "$out/$name.json" <<'PY'
import json, sys
benchmarks = json.load(open(sys.argv[1]))["benchmarks"]
errors = [f"{b['name']}: {b.get('error_message', '')}" for b in benchmarks if b.get("error_occurred")]
for error in errors:
    print("  " + error)
sys.exit(1 if errors or not benchmarks else 0)
PY
  then
    echo "FAILED $name: a benchmark reported an error or none ran"
    failed=$((failed + 1))
    continue
  fi
  echo "ok $name"
  passed=$((passed + 1))
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
