#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, address and undefined-behaviour
# sanitizers) and runs every target for a bounded time, all at once, each on its seed
# corpus in tests/fuzz/corpus/<target> and the inputs earlier runs kept in
# <build>/fuzz/corpus/<target>. Fails when any target finds a crash, a sanitizer report,
# a leak or a failed check; the input is kept in <build>/fuzz/findings/<target>/.
#   bash scripts/fuzz.sh [seconds] [target...]    default: 20 seconds, every target
#   BUILD_ROOT=dir                                put the build folder elsewhere
# Replay a finding: <build>/fuzz/tests/fuzz/<target> <build>/fuzz/findings/<target>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_root=${BUILD_ROOT:-$root/build}
build="$build_root/fuzz"
seconds=${1:-20}
shift || true

mkdir -p "$build"
if ! { cmake --preset fuzz -B "$build" && cmake --build "$build" --target fuzzers -j"$(nproc)"; } \
     >"$build/build.log" 2>&1; then
  cat "$build/build.log"
  echo "fuzz: the build failed" >&2
  exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

declare -A pids
for t in "${targets[@]}"; do
  exe="$build/tests/fuzz/$t"
  [ -x "$exe" ] || { echo "fuzz: no target $t" >&2; exit 1; }
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  # -timeout: one input taking longer than this is a finding (a hang).
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t/" "$build/corpus/$t" "tests/fuzz/corpus/$t" \
    >"$build/findings/$t.log" 2>&1 &
  pids[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/findings/$t.log")
    echo "fuzz: $t clean, ${runs:-?} inputs in ${seconds} s"
  else
    failed=1
    echo "fuzz: $t FAILED (log: $build/findings/$t.log)"
    tail -n 40 "$build/findings/$t.log"
  fi
done
exit $failed
