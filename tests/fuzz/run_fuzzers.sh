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

# The compiler cache serves the sources the targets share, and every later run.
launcher=$(command -v ccache || true)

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
  objects="$fuzz_dir/obj/$name"
  mkdir -p "$fuzz_dir/bin" "$objects" "$fuzz_dir/corpus/$name" "$fuzz_dir/artifacts/$name"

  # A small makefile rebuilds only what changed; the compiler's dependency lists cover headers.
  libraries=""
  if [[ ${#packages[@]} -gt 0 ]]; then
    cflags=$(pkg-config --cflags "${packages[@]}")
    libraries=$(pkg-config --libs "${packages[@]}")
  else
    cflags=""
  fi
  {
    echo "FLAGS := -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined"
    # -fPIC: Qt refuses code that is not position independent.
    echo "FLAGS += -fno-sanitize-recover=undefined -fPIC -I$root $cflags"
    object_list=()
    for source in "${sources[@]}"; do
      object="$objects/$(echo "${source#"$root"/}" | tr '/' '_').o"
      object_list+=("$object")
      echo "$object: $source $fuzz_dir/$name.target"
      printf '\t%s %s $(FLAGS) -MMD -MP -c %s -o %s\n' "$launcher" "$compiler" "$source" "$object"
    done
    echo "$binary: ${object_list[*]}"
    printf '\t%s $(FLAGS) $^ %s -o $@\n' "$compiler" "$libraries"
    echo "-include $objects/*.d"
  } >"$objects/Makefile"
  echo "== building $name"
  make --no-print-directory -s -j "$(nproc)" -f "$objects/Makefile" "$binary"

  echo "== fuzzing $name for ${seconds}s"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512
           -print_final_stats=1 -artifact_prefix="$fuzz_dir/artifacts/$name/")
  [[ -n $dictionary ]] && options+=(-dict="$dictionary")
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$binary" "${options[@]}" "$fuzz_dir/corpus/$name"
done
