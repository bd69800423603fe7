#!/usr/bin/env bash
# Runs every libFuzzer target of the sanitizer build for long, one after another, and prints per
# target the executions, the coverage reached and the findings. Not part of CI (make check runs
# scripts/fuzz.sh); run it at low priority:
#   nice -n 19 scripts/fuzz-long.sh [SECONDS_PER_TARGET] [BUILD_DIR]
# SECONDS_PER_TARGET defaults to 3600 and BUILD_DIR to build-check. With FUZZ_MIN_RUNS=N a target
# stops as soon as it has run N inputs. FUZZ_TARGETS="a b" runs only those targets, in that order.
# FUZZ_TOTAL_SECONDS=T bounds the whole run: each target gets at most an equal share of the time
# that is left among the targets still to run, so the time a fast target leaves over (it reached
# FUZZ_MIN_RUNS early) goes to the slower ones after it; list the fastest first.
# A finding does not end the run: its input is kept in BUILD_DIR/fuzz-long/<target>/ and the target
# goes on for the rest of its time. The corpus each target builds up stays in the same folder for
# the next run; the seeds in tests/**/fuzz/corpus stay as they are.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
build=$(cd "${2:-build-check}" && pwd) || exit 1
work="$build/fuzz-long"
min_runs=${FUZZ_MIN_RUNS:-0}
total=${FUZZ_TOTAL_SECONDS:-0}

mapfile -t found < <(find "$build/tests" -type f -perm -u+x -name 'kavra_fuzz_*' | sort)
if [ ${#found[@]} -eq 0 ]; then
  echo "fuzz-long.sh: no fuzz targets in $build (make check builds them)" >&2
  exit 1
fi
targets=()
if [ -n "${FUZZ_TARGETS:-}" ]; then
  for name in $FUZZ_TARGETS; do
    exe=$(printf '%s\n' "${found[@]}" | grep -m1 "/kavra_fuzz_$name\$") || {
      echo "fuzz-long.sh: no target $name in $build" >&2
      exit 1
    }
    targets+=("$exe")
  done
else
  targets=("${found[@]}")
fi

count_findings() {
  find "$1" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l
}

summary="$work/summary.txt"
mkdir -p "$work"
printf '%-18s %14s %10s %10s %9s %8s %10s\n' target executions coverage features findings seconds 'runs/s' \
  | tee "$summary"
failed=0
run_started=$SECONDS
for index in "${!targets[@]}"; do
  exe=${targets[$index]}
  name=${exe##*/kavra_fuzz_}
  cap=$seconds
  if [ "$total" -gt 0 ]; then
    share=$(((total - (SECONDS - run_started)) / (${#targets[@]} - index)))
    [ "$share" -lt "$cap" ] && cap=$share
    [ "$cap" -ge 1 ] || cap=1
  fi
  dir="$work/$name"
  mkdir -p "$dir/corpus"
  seeds=$(find "$PWD/tests" -path "*/fuzz/corpus/$name" -type d | head -n 1)
  log="$dir/log"
  : >"$log"
  runs=0 findings=0 started=$SECONDS
  # A finding stops libFuzzer; the target starts again on its corpus for the time that is left.
  while :; do
    left=$((cap - (SECONDS - started)))
    [ "$left" -gt 0 ] || break
    want=()
    if [ "$min_runs" -gt 0 ]; then
      [ "$runs" -lt "$min_runs" ] || break
      want=(-runs=$((min_runs - runs)))
    fi
    before=$(count_findings "$dir")
    "$exe" -max_total_time="$left" "${want[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$dir/" "$dir/corpus" ${seeds:+"$seeds"} >"$dir/run.log" 2>&1
    code=$?
    cat "$dir/run.log" >>"$log"
    done_now=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/run.log" | tail -n 1 | grep -o '[0-9]*$')
    runs=$((runs + ${done_now:-0}))
    after=$(count_findings "$dir")
    findings=$((findings + after - before))
    # Done: the time or the runs are used up without a finding (or the target failed to start).
    [ "$code" -ne 0 ] && [ "$after" -gt "$before" ] || break
    echo "--- finding; going on" >>"$log"
  done
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$')
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$')
  took=$((SECONDS - started))
  printf '%-18s %14d %10s %10s %9d %8d %10d\n' "$name" "$runs" "${coverage:-?}" "${features:-?}" "$findings" \
    "$took" "$((runs / (took > 0 ? took : 1)))" | tee -a "$summary"
  [ "$findings" -eq 0 ] || failed=1
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz-long.sh: findings kept in $work/<target>/ (crash-*, leak-*, timeout-*, oom-*)"
fi
exit "$failed"
