#!/usr/bin/env bash
# World top-ten reads from kavra-server against nginx serving the same reply as a static file, side
# by side in one run on loopback, so that both see the same machine load. Prints requests/s of each
# and their ratio per number of connections. Run by hand; never part of the test run.
#
#   bench/http_vs_nginx.sh [--server PATH] [--seconds 10] [--connections "4 16 64 256"] [--rounds 2]
#
# Needs wrk, nginx (nginx-light) and python3. Both servers are started here on free 127.0.0.1 ports
# and stopped again at the end.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
server="$here/build/server/kavra-server"
seconds=10
connections="4 16 64 256"
rounds=2
while [ $# -gt 0 ]; do
  case "$1" in
    --server) server="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --connections) connections="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    *) echo "usage: $0 [--server PATH] [--seconds N] [--connections \"4 16 64 256\"] [--rounds N]" >&2; exit 2 ;;
  esac
done
for tool in wrk nginx python3; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/install-deps.sh --bench)" >&2; exit 2; }
done
[ -x "$server" ] || { echo "$0: no server at $server (cmake --build build --target kavra-server)" >&2; exit 2; }

work="$(mktemp -d /tmp/kavra-http-bench.XXXXXX)"
chmod 755 "$work"  # nginx's workers read the reply as an unprivileged user
server_pid=""
nginx_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
server_port="$(free_port)"
nginx_port="$(free_port)"

# A server of this tree takes the bench's connections from one address; older ones have no limit.
extra=()
# (The usage is read whole first: grep -q stopping early would end the server by SIGPIPE, and
# pipefail would take that for no match.)
usage="$("$server" --help 2>&1 || true)"
if grep -q -- --connections-per-address <<<"$usage"; then
  extra=(--connections-per-address 4096)
fi
"$server" --data "$work/data" --listen "127.0.0.1:$server_port" "${extra[@]}" >"$work/server.log" 2>&1 &
server_pid=$!

# Ten results, then the top ten they make: the reply both servers send.
mkdir -p "$work/www"
python3 - "$server_port" "$work/www/top.txt" <<'EOF'
import http.client, sys, time
port, out = int(sys.argv[1]), sys.argv[2]
def post(body):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    c.request("POST", "/world", body, {"Content-Type": "application/x-www-form-urlencoded",
                                       "User-Agent": "RuzaviDidarod"})
    r = c.getresponse()
    data = r.read()
    c.close()
    return r.status, data
for attempt in range(100):
    try:
        post("rgid=815")
        break
    except OSError:
        time.sleep(0.05)
cities = ["Riga", "Oslo", "Lisbon", "Tallinn", "Vilnius", "Krakow", "Gdansk", "Tartu", "Bergen", "Porto"]
for i, city in enumerate(cities):
    status, _ = post(f"gid=815&nick=Player{i}&city={city}&country=Country{i}&score={1000 + 37 * i}"
                     f"&R7=M&R8=5.7f&R9=&R10=*")
    assert status == 200, status
status, reply = post("gid=815")
assert status == 200 and reply.count(b"$") == 10, reply
open(out, "wb").write(reply)
EOF

cat >"$work/nginx.conf" <<EOF
worker_processes 2;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_requests 1000000;
  client_body_temp_path $work/tmp-body;
  proxy_temp_path $work/tmp-proxy;
  fastcgi_temp_path $work/tmp-fastcgi;
  uwsgi_temp_path $work/tmp-uwsgi;
  scgi_temp_path $work/tmp-scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    default_type "text/plain; charset=windows-1251";
  }
}
EOF
nginx -c "$work/nginx.conf" -p "$work" -g 'daemon off;' &
nginx_pid=$!

cat >"$work/post.lua" <<'EOF'
wrk.method = "POST"
wrk.body = "gid=815"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.headers["User-Agent"] = "RuzaviDidarod"
EOF

for attempt in $(seq 100); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $nginx_port), 1)" 2>/dev/null && break
  sleep 0.05
done

# Requests/s of one wrk run; failures (non-2xx replies, socket errors) are counted and shown.
run() {
  local out
  out="$(wrk -t2 -c "$1" -d "${seconds}s" "${@:2}")"
  local rate bad errors
  rate="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  bad="$(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$out")"
  errors="$(grep -o 'Socket errors:.*' <<<"$out" || true)"
  if [ -n "$bad" ] || [ -n "$errors" ]; then echo "  ($2: ${bad:-0} non-2xx; ${errors:-no socket errors})" >&2; fi
  echo "${rate:-0}"
}

echo "reply: $(wc -c <"$work/www/top.txt") bytes; $seconds s a run, wrk -t2; server $server"
printf '%-12s %-6s %12s %12s %8s\n' connections round nginx kavra ratio
for c in $connections; do
  for r in $(seq "$rounds"); do
    # Alternate the order, so neither server always runs on the warmer (or busier) machine.
    if [ $((r % 2)) -eq 1 ]; then
      n="$(run "$c" "http://127.0.0.1:$nginx_port/top.txt")"
      k="$(run "$c" "http://127.0.0.1:$server_port/world" -s "$work/post.lua")"
    else
      k="$(run "$c" "http://127.0.0.1:$server_port/world" -s "$work/post.lua")"
      n="$(run "$c" "http://127.0.0.1:$nginx_port/top.txt")"
    fi
    printf '%-12s %-6s %12.0f %12.0f %8.2f\n' "$c" "$r" "$n" "$k" "$(awk -v a="$k" -v b="$n" 'BEGIN {print (b > 0 ? a / b : 0)}')"
  done
done
