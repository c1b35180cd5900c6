#!/usr/bin/env bash
# Compiles fuzz targets with clang's libFuzzer and runs each for a while.
# Usage: run_fuzzers.sh FUZZ_DIR SECONDS [NAME ...]
#   FUZZ_DIR  <build>/fuzz, where CMake wrote one NAME.target description per target
#   SECONDS   how long each target runs
#   NAME      the targets to run (all described ones when none is named)
# The corpus grows in FUZZ_DIR/corpus/NAME from run to run; a crashing input is written to
# FUZZ_DIR/artifacts/NAME/ and ends the run with a failure. Exits 77 (skipped) without clang.
set -euo pipefail

fuzz_dir=$(realpath "$1")
seconds=$2
shift 2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

compiler=$(command -v clang++ || command -v clang++-14 || true)
if [[ -z $compiler ]]; then
  echo "clang++ is not installed: fuzzing skipped"
  exit 77
fi
runtime=$("$compiler" -print-file-name=libclang_rt.fuzzer-x86_64.a)
if [[ ! -f $runtime ]]; then
  echo "the libFuzzer runtime (libclang-rt-dev) is not installed: fuzzing skipped"
  exit 77
fi

names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
  for description in "$fuzz_dir"/*.target; do
    names+=("$(basename "$description" .target)")
  done
fi

for name in "${names[@]}"; do
  sources=() packages=() dictionary=""
  # shellcheck source=/dev/null
  source "$fuzz_dir/$name.target"
  binary="$fuzz_dir/bin/$name"
  mkdir -p "$fuzz_dir/bin" "$fuzz_dir/corpus/$name" "$fuzz_dir/artifacts/$name"

  stale=0
  [[ -x $binary ]] || stale=1
  for source in "${sources[@]}" "$fuzz_dir/$name.target"; do
    [[ $stale -eq 1 || $source -nt $binary ]] && stale=1
  done
  # Headers change too: any newer file in the source tree's C++ folders rebuilds the target.
  if [[ $stale -eq 0 ]] && [[ -n $(find "$root" -path "$root/build*" -prune -o \( -name '*.h' -newer "$binary" \) -print -quit) ]]; then
    stale=1
  fi
  if [[ $stale -eq 1 ]]; then
    echo "== compiling $name"
    flags=()
    if [[ ${#packages[@]} -gt 0 ]]; then
      read -r -a flags <<<"$(pkg-config --cflags --libs "${packages[@]}")"
    fi
    "$compiler" -std=c++20 -O1 -g -fno-omit-frame-pointer \
      -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
      -I"$root" "${sources[@]}" "${flags[@]}" -o "$binary"
  fi

  echo "== fuzzing $name for ${seconds}s"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512
           -print_final_stats=1 -artifact_prefix="$fuzz_dir/artifacts/$name/")
  [[ -n $dictionary ]] && options+=(-dict="$dictionary")
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$binary" "${options[@]}" "$fuzz_dir/corpus/$name"
done
