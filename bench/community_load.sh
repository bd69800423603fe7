#!/usr/bin/env bash
# A community's evening three ways in one run, so all three see the same machine: build/kavra-community-load
# against one kavra-server on SQLite, one on PostgreSQL, and two on one PostgreSQL database (the players
# spread over both). PostgreSQL runs on a throwaway cluster (tests/server/postgres_cluster.sh: a Unix
# socket only, fsync off), a fresh database for each set-up.
#
#   bench/community_load.sh [PLAYERS] [SECONDS] [-- more kavra-community-load options]
#
# Defaults: 500 players for 300 s each. Needs `cmake --build build --target kavra-community-load` first.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
players=${1:-500}
seconds=${2:-300}
shift $(($# < 2 ? $# : 2))
[ "${1:-}" = "--" ] && shift
bench="$root/build/kavra-community-load"
[ -x "$bench" ] || { echo "community_load.sh: build kavra-community-load first" >&2; exit 1; }
initdb=$(ls /usr/lib/postgresql/*/bin/initdb 2>/dev/null | sort -V | tail -n 1)
[ -n "$initdb" ] || { echo "community_load.sh: no PostgreSQL initdb; run scripts/install-deps.sh" >&2; exit 1; }
bin=$(dirname "$initdb")
work=$(mktemp -d /tmp/kavra-community.XXXXXX)
chmod 755 "$work"
cluster="$root/tests/server/postgres_cluster.sh"
trap 'bash "$cluster" stop "$work/address" "$bin" >/dev/null; rm -rf "$work"' EXIT
bash "$cluster" start "$work/address" "$bin" >/dev/null
folder=$(cat "$work/address.folder")
status=0

echo "== one process, SQLite"
"$bench" --players "$players" --seconds "$seconds" "$@" || status=1
for processes in 1 2; do
  "$bin/psql" -q -h "$folder" -U kavra -d postgres -c "CREATE DATABASE community$processes" >/dev/null
  echo "== $processes process(es), PostgreSQL"
  "$bench" --players "$players" --seconds "$seconds" --processes "$processes" \
    --database "postgresql:///community$processes?host=$folder&user=kavra" "$@" || status=1
done
exit $status
