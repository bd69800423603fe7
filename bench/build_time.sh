#!/usr/bin/env bash
# How long the build and the tests take on this machine: wall seconds and CPU seconds (user + sys
# of the command and everything it started), so that figures from a shared machine can be compared.
#
#   bench/build_time.sh [--checkout DIR] [--build DIR] [--jobs N] [--skip STEPS] [--cache]
#
# The steps, in order (each named for --skip, comma-separated):
#   run        cold build of what `make run` builds (the game, kavra-tool, the supplied files)
#   window     the game just built started until its first window is up (offscreen, closed at once)
#   cold       cold `make build` (everything `make test` needs), in a fresh build folder
#   engine     rebuild after touching engine/game.h
#   table      rebuild after touching ui/table/table_view.cpp
#   test       the ctest run (`make test` less the build), -jJOBS
#   checkcold  cold build of the sanitizer build (`make check` less its tests and fuzzing), in
#              BUILD-check
#   checktest  the sanitizer build's ctest run
#   fuzz       the fuzzing of `make check` (FUZZ_SECONDS per target, 30 unless set)
# With these the whole CI run (.ci/run: make test, then make check) is cold + test + checkcold +
# checktest + fuzz, plus the package set-up.
# The checkout defaults to the one holding this script; the build folder defaults to
# CHECKOUT/build-time and is removed first. The compiler cache is off (CCACHE_DISABLE=1), as on a
# fresh machine, unless --cache. Older checkouts without a run target skip the first step.
set -euo pipefail

checkout="$(cd "$(dirname "$0")/.." && pwd)"
build=""
jobs="$(nproc)"
skip=""
use_cache=0
while [ $# -gt 0 ]; do
  case "$1" in
    --checkout) checkout="$(cd "$2" && pwd)"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --skip) skip="$2"; shift 2 ;;
    --cache) use_cache=1; shift ;;
    -h|--help) sed -n '2,23p' "$0"; exit 0 ;;
    *) echo "build_time.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$build" ] || build="$checkout/build-time"
case "$build" in /*) ;; *) build="$checkout/$build" ;; esac
[ "$use_cache" = 1 ] || export CCACHE_DISABLE=1
log_dir="$build.logs"
rm -rf "$build" "$log_dir"
mkdir -p "$log_dir"

skipped() { case ",$skip," in *",$1,"*) return 0 ;; esac; return 1; }

# One measured step: its figures on stdout, its output in the log folder.
measure() {
  local name="$1"; shift
  local times="$log_dir/$name.time"
  local status=0
  /usr/bin/time -o "$times" -f "%e %U %S" "$@" >"$log_dir/$name.log" 2>&1 || status=$?
  read -r wall user sys <"$times"
  printf '%-8s wall %8.1f s   cpu %8.1f s   (user %.1f, sys %.1f)%s\n' "$name" "$wall" \
    "$(echo "$user + $sys" | bc)" "$user" "$sys" "$([ $status = 0 ] || echo "   FAILED ($status), see $log_dir/$name.log")"
}

configure() {
  cmake -S "$checkout" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$log_dir/configure-$1.log" 2>&1
}

echo "checkout $checkout ($(git -C "$checkout" rev-parse --short HEAD 2>/dev/null || echo '?')), $jobs jobs," \
     "compiler cache $([ "$use_cache" = 1 ] && echo on || echo off), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

if ! skipped run && grep -q '^run-build:' "$checkout/Makefile" 2>/dev/null; then
  measure run make -C "$checkout" run-build BUILD="$build" JOBS="$jobs"
  # The game closes its window as soon as its event loop runs, so this is the start to the first
  # window; added to the build above it is `make run`'s time to the first window.
  if ! skipped window && [ -x "$checkout/dist/Kavra/kavra" ]; then
    measure window env QT_QPA_PLATFORM=offscreen KAVRA_CLOSE_AFTER_MS=1 "$checkout/dist/Kavra/kavra"
  fi
  rm -rf "$build"
fi
if ! skipped cold; then
  measure cold make -C "$checkout" build BUILD="$build" JOBS="$jobs"
else
  configure cold
  cmake --build "$build" -j"$jobs" >"$log_dir/cold.log" 2>&1
fi
for step in engine:engine/game.h table:ui/table/table_view.cpp; do
  name="${step%%:*}" file="$checkout/${step#*:}"
  if skipped "$name" || [ ! -f "$file" ]; then continue; fi
  touch "$file"
  measure "$name" cmake --build "$build" -j"$jobs"
done
if ! skipped test; then
  measure test bash -c "cd '$build' && ctest -j$jobs --output-on-failure"
  tail -n 3 "$log_dir/test.log" | grep -E 'tests passed|tests failed' || true
fi
check_build="$build-check"
if ! skipped checkcold; then
  rm -rf "$check_build"
  measure checkcold bash -c "make -C '$checkout' '$check_build/CMakeCache.txt' CHECK_BUILD='$check_build' &&
                             cmake --build '$check_build' -j$jobs"
fi
if ! skipped checktest && [ -d "$check_build" ]; then
  measure checktest bash -c "cd '$check_build' && QT_QPA_PLATFORM=offscreen ctest -j$jobs --output-on-failure"
  tail -n 3 "$log_dir/checktest.log" | grep -E 'tests passed|tests failed' || true
fi
if ! skipped fuzz && [ -d "$check_build" ]; then
  measure fuzz env FUZZ_BUDGET_SECONDS=0 FUZZ_JOBS="$jobs" bash "$checkout/scripts/fuzz.sh" "$check_build" "${FUZZ_SECONDS:-30}"
fi
