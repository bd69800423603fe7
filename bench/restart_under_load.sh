#!/usr/bin/env bash
# What a database restart costs a community's evening: build/kavra-community-load against one
# kavra-server on PostgreSQL (a throwaway cluster, tests/server/postgres_cluster.sh: a Unix socket
# only, fsync off), and `pg_ctl restart -m fast` half way through. Prints the error replies in the
# restart's first second and after it in all, and the time until full service again.
#
#   bench/restart_under_load.sh [PLAYERS] [SECONDS] [-- more kavra-community-load options]
#
# Defaults: 500 players for 60 s, restarted after 30 s. `-- --server OTHER/kavra-server` measures
# another build (an earlier one, for the figure before a change). Needs `cmake --build build
# --target kavra-community-load` first.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
players=${1:-500}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
[ "${1:-}" = "--" ] && shift
bench="$root/build/kavra-community-load"
[ -x "$bench" ] || { echo "restart_under_load.sh: build kavra-community-load first" >&2; exit 1; }
initdb=$(ls /usr/lib/postgresql/*/bin/initdb 2>/dev/null | sort -V | tail -n 1)
[ -n "$initdb" ] || { echo "restart_under_load.sh: no PostgreSQL initdb; run scripts/install-deps.sh" >&2; exit 1; }
bin=$(dirname "$initdb")
work=$(mktemp -d /tmp/kavra-restart.XXXXXX)
chmod 755 "$work"
cluster="$root/tests/server/postgres_cluster.sh"
trap 'bash "$cluster" stop "$work/address" "$bin" >/dev/null; rm -rf "$work"' EXIT
bash "$cluster" start "$work/address" "$bin" >/dev/null
folder=$(cat "$work/address.folder")
as_owner=""
[ "$(id -u)" -eq 0 ] && as_owner="runuser -u postgres --"
restart="$as_owner $bin/pg_ctl -D $folder/data -l $folder/server.log -m fast -w restart >/dev/null"

echo "== 1 process, PostgreSQL, restarted after $((seconds / 2)) s"
"$bench" --players "$players" --seconds "$seconds" --database "$(cat "$work/address")" \
  --restart-at $((seconds / 2)) --restart-command "$restart" "$@"
