#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server tests, started once per test run and stopped at
# its end (CTest fixtures, tests/server/CMakeLists.txt). It listens on a Unix socket in a private
# folder only (no TCP port), keeps no data safe (fsync off), and trusts local connections.
#
#   postgres_cluster.sh start ADDRESS_FILE BIN_DIR   writes the database address to ADDRESS_FILE
#   postgres_cluster.sh stop ADDRESS_FILE BIN_DIR    stops the cluster and removes its folder
#
# PostgreSQL refuses to run as root; as root the cluster runs as the postgres user.
set -euo pipefail

action=$1
address_file=$2
bin=$3
folder_file="$address_file.folder"

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  if [ -f "$folder_file" ]; then
    folder=$(cat "$folder_file")
    if [ -d "$folder/data" ]; then as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true; fi
    rm -rf "$folder"
  fi
  rm -f "$folder_file" "$address_file"
}

case "$action" in
  start)
    stop
    # A short path: the socket's path must fit in 107 bytes.
    folder=$(mktemp -d /tmp/kavra-pg.XXXXXX)
    echo "$folder" > "$folder_file"
    if [ "$(id -u)" -eq 0 ]; then chown postgres "$folder"; fi
    as_owner "$bin/initdb" -D "$folder/data" -U kavra -A trust -E UTF8 --locale=C --no-sync >"$folder/initdb.log" 2>&1 ||
      { cat "$folder/initdb.log"; exit 1; }
    as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
      -o "-c listen_addresses='' -k $folder -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
      start >/dev/null || { cat "$folder/server.log"; exit 1; }
    "$bin/psql" -q -h "$folder" -U kavra -d postgres -c "CREATE DATABASE kavra" >/dev/null
    echo "postgresql:///kavra?host=$folder&user=kavra" > "$address_file"
    echo "PostgreSQL test cluster in $folder"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: postgres_cluster.sh start|stop ADDRESS_FILE BIN_DIR" >&2
    exit 2
    ;;
esac
