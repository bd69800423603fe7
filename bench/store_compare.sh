#!/usr/bin/env bash
# The store before and after, side by side in one run, so both see the same machine: builds
# kavra-server and kavra-store-bench of a base commit (without Qt) in a temporary folder, then runs
# the in-process bench and the HTTP load (build/kavra-server-load against either server) of both
# versions one after the other at each table size, and the account page last.
#
#   bench/store_compare.sh [BASE_COMMIT] [SECONDS]
#
# BASE_COMMIT defaults to the merge base with main; SECONDS (default 10) is each phase's length.
# Needs `cmake --build build --target kavra-server kavra-store-bench kavra-server-load` first.
#
#   bench/store_compare.sh --postgresql [SECONDS] [ROWS...]
#
# instead runs this tree's kavra-store-bench on SQLite and on a throwaway PostgreSQL cluster
# (tests/server/postgres_cluster.sh: a Unix socket only, fsync off) one after the other at each
# table size (default 10000 100000 1000000), each PostgreSQL run in a fresh database.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--postgresql" ]; then
  seconds=${2:-10}
  shift $(($# < 2 ? $# : 2))
  sizes=("$@")
  [ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
  bench="$root/build/kavra-store-bench"
  initdb=$(ls /usr/lib/postgresql/*/bin/initdb 2>/dev/null | sort -V | tail -n 1)
  [ -n "$initdb" ] || { echo "store_compare.sh: no PostgreSQL initdb; run scripts/install-deps.sh" >&2; exit 1; }
  bin=$(dirname "$initdb")
  work=$(mktemp -d /tmp/kavra-compare.XXXXXX)
  chmod 755 "$work"
  cluster="$root/tests/server/postgres_cluster.sh"
  trap 'bash "$cluster" stop "$work/address" "$bin" >/dev/null; rm -rf "$work"' EXIT
  bash "$cluster" start "$work/address" "$bin"
  folder=$(cat "$work/address.folder")
  n=0
  for rows in "${sizes[@]}"; do
    n=$((n + 1))
    echo "== SQLite, $rows results"
    "$bench" --rows "$rows" --seconds "$seconds"
    "$bin/psql" -q -h "$folder" -U kavra -d postgres -c "CREATE DATABASE bench$n" >/dev/null
    echo "== PostgreSQL, $rows results"
    "$bench" --rows "$rows" --seconds "$seconds" --database "postgresql:///bench$n?host=$folder&user=kavra"
  done
  exit 0
fi

base=${1:-$(git -C "$root" merge-base HEAD main)}
seconds=${2:-10}
work=$(mktemp -d /tmp/kavra-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT

echo "== building $base in $work"
git -C "$root" archive "$base" | tar -x -C "$work"
cp "$root/bench/store_bench.cpp" "$work/bench/"
cat >> "$work/bench/CMakeLists.txt" <<'EOF'
if(TARGET kavra_server_core AND NOT TARGET kavra-store-bench)
  add_executable(kavra-store-bench store_bench.cpp)
  target_link_libraries(kavra-store-bench PRIVATE kavra_server_core)
  set_target_properties(kavra-store-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
endif()
EOF
cmake -S "$work" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DKAVRA_WITH_QT=OFF >/dev/null
cmake --build "$work/build" -j2 --target kavra-server kavra-store-bench >/dev/null

before_server="$work/build/server/kavra-server"
before_bench="$work/build/kavra-store-bench"
after_server="$root/build/server/kavra-server"
after_bench="$root/build/kavra-store-bench"
load="$root/build/kavra-server-load"

for rows in 10000 100000 1000000; do
  for version in before after; do
    bench=${version}_bench server=${version}_server
    echo "== $version, in the process, $rows results"
    "${!bench}" --rows "$rows" --seconds "$seconds" --players 0
    echo "== $version, through HTTP, $rows results"
    "$load" --server "${!server}" --rows "$rows" --seconds "$seconds" --players 0 --account-players 0
  done
done
for version in before after; do
  bench=${version}_bench server=${version}_server
  echo "== $version, the account page, in the process"
  "${!bench}" --rows 1000 --seconds "$seconds" --writers 0 --readers 0 --players 200
  echo "== $version, the account page, through HTTP"
  "$load" --server "${!server}" --rows 1000 --seconds "$seconds" --account-only --account-players 200
done
