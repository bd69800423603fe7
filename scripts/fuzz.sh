#!/usr/bin/env bash
# Runs every libFuzzer target of a sanitizer build for a bounded time over its seed corpus.
# Usage: scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]   (the targets run side by side, nproc at a time)
# FUZZ_BUDGET_SECONDS (120 unless set; 0 for none) bounds the whole run: when the targets at
# SECONDS_PER_TARGET each would take longer, every target gets an equal share of the budget instead
# (budget x parallel runs / targets, less the few seconds each one takes to start and stop), so a
# new target shortens the others rather than the CI step. FUZZ_JOBS sets the parallel runs (nproc).
# The seeds in tests/**/fuzz/corpus stay as they are; inputs the fuzzer finds go to BUILD_DIR/fuzz-work.
# A crash, a sanitizer report, a leak or an input that runs longer than 10 s fails the run; the
# offending input is kept in BUILD_DIR/fuzz-work/<target>/ and its path is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
budget=${FUZZ_BUDGET_SECONDS:-120}
jobs=${FUZZ_JOBS:-$(nproc)}
work="$build/fuzz-work"

mapfile -t targets < <(find "$build/tests" -type f -perm -u+x -name 'kavra_fuzz_*' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzz targets in $build (a clang build with KAVRA_CHECK=ON builds them)" >&2
  exit 1
fi

waves=$(( (${#targets[@]} + jobs - 1) / jobs ))
# A run takes about this long beyond its fuzzing time: start, seeds, final statistics, exit.
overhead=3
if [ "$budget" -gt 0 ] && [ $((waves * (seconds + overhead))) -gt "$budget" ]; then
  share=$((budget * jobs / ${#targets[@]} - overhead))
  [ "$share" -ge 5 ] || share=5
  echo "fuzz.sh: ${#targets[@]} targets, $jobs at a time, ${budget}s in all: ${share}s each instead of ${seconds}s"
  seconds=$share
fi

run_one() {
  local exe=$1 seconds=$2 work=$3
  local name=${exe##*/kavra_fuzz_}
  local corpus
  corpus=$(find "$PWD/tests" -path "*/fuzz/corpus/$name" -type d | head -n 1)
  mkdir -p "$work/$name/found"
  # A target without seeds in the tree starts from nothing rather than from an empty path.
  local seeds=("$work/$name/found")
  [ -n "$corpus" ] && seeds+=("$corpus")
  if "$exe" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
       -artifact_prefix="$work/$name/" "${seeds[@]}" >"$work/$name/log" 2>&1; then
    echo "fuzz $name: ok, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name/log" | grep -o '[0-9]*$') runs in ${seconds}s"
  else
    echo "fuzz $name: FAILED (log and input in $work/$name/)"
    tail -n 40 "$work/$name/log"
    return 1
  fi
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$work"
