#!/usr/bin/env bash
# Runs every benchmark program of the build and prints each benchmark's counters.
# Usage: bench/run.sh BUILD_DIR. The JSON of each program is kept in BUILD_DIR/bench-results/.
set -euo pipefail
build=${1:-build}
out="$build/bench-results"
mkdir -p "$out"
shopt -s nullglob
for program in "$build"/bin/*_bench; do
  name=$(basename "$program")
  echo "== $name"
  TOCKO_DATA_DIR="$build/bin/data" "$program" --benchmark_format=json --benchmark_out="$out/$name.json" \
    --benchmark_out_format=json >/dev/null
  python3 - "$out/$name.json" <<'PY'
import json, sys
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
        "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
        "aggregate_name", "aggregate_unit", "label", "error_occurred", "error_message"}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    counters = ", ".join(f"{k}={v:.6g}" for k, v in b.items() if k not in skip and isinstance(v, (int, float)))
    print(f"  {b['name']}: {b['real_time']:.4g} {b['time_unit']}  {counters}")
PY
done
