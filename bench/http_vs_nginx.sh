#!/usr/bin/env bash
# World top-ten reads from kavra-server against nginx serving the same reply as a static file, side
# by side in one run on loopback, so that both see the same machine load. Both get the same request
# (the game's POST /world with gid=815); the reply headers of each are counted and printed, since
# they differ in size. Prints requests/s of each and their ratio per number of connections. Run by
# hand; never part of the test run.
#
#   bench/http_vs_nginx.sh [--server PATH] [--seconds 10] [--connections "4 16 64 256"] [--rounds 2]
#                          [--server-port P] [--nginx-port P]
#
# Needs wrk, nginx (nginx-light) and python3. Both servers are started here on 127.0.0.1 and stopped
# again at the end: kavra-server on --server-port or a port it finds free, nginx on --nginx-port or
# a free port (another one when that was taken before nginx could bind it).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
server="$here/build/server/kavra-server"
seconds=10
connections="4 16 64 256"
rounds=2
server_port=0
nginx_port=0
while [ $# -gt 0 ]; do
  case "$1" in
    --server) server="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --connections) connections="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --server-port) server_port="$2"; shift 2 ;;
    --nginx-port) nginx_port="$2"; shift 2 ;;
    *) echo "usage: $0 [--server PATH] [--seconds N] [--connections \"4 16 64 256\"] [--rounds N]" \
            "[--server-port P] [--nginx-port P]" >&2; exit 2 ;;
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

# A server of this tree takes the bench's connections from one address; older ones have no limit.
extra=()
# (The usage is read whole first: grep -q stopping early would end the server by SIGPIPE, and
# pipefail would take that for no match.)
usage="$("$server" --help 2>&1 || true)"
if grep -q -- --connections-per-address <<<"$usage"; then
  extra=(--connections-per-address 4096)
fi
# A server of this tree binds a port it finds free and writes it down; an older one needs a port.
if [ "$server_port" = 0 ] && ! grep -q -- --port-file <<<"$usage"; then server_port="$(free_port)"; fi
if [ "$server_port" = 0 ]; then extra+=(--port-file "$work/server.port"); fi
"$server" --data "$work/data" --listen "127.0.0.1:$server_port" "${extra[@]}" >"$work/server.log" 2>&1 &
server_pid=$!
if [ "$server_port" = 0 ]; then
  for attempt in $(seq 500); do
    [ -s "$work/server.port" ] && break
    kill -0 "$server_pid" 2>/dev/null || { echo "$0: kavra-server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }
    sleep 0.02
  done
  read -r server_port _ <"$work/server.port"
fi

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
# nginx answers the same POST with the file: a POST to a static file is refused with 405, which
# error_page turns into the file itself with 200.
mv "$work/www/top.txt" "$work/www/world"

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
    listen 127.0.0.1:NGINX_PORT;
    root $work/www;
    default_type "text/plain; charset=windows-1251";
    location = /world { error_page 405 =200 \$uri; }
  }
}
EOF
# A free port for nginx, which cannot bind port 0 and say which it got: when another program takes
# it first, nginx ends at once and another port is tried.
chosen_nginx_port="$nginx_port"
for attempt in $(seq 10); do
  [ "$nginx_port" = 0 ] && chosen_nginx_port="$(free_port)"
  sed "s/NGINX_PORT/$chosen_nginx_port/" "$work/nginx.conf" >"$work/nginx-run.conf"
  nginx -c "$work/nginx-run.conf" -p "$work" -g 'daemon off;' &
  nginx_pid=$!
  up=0
  for wait in $(seq 100); do
    kill -0 "$nginx_pid" 2>/dev/null || break
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $chosen_nginx_port), 1)" 2>/dev/null && { up=1; break; }
    sleep 0.05
  done
  [ "$up" = 1 ] && break
  kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  nginx_pid=""
  [ "$nginx_port" = 0 ] || break
done
[ -n "$nginx_pid" ] || { echo "$0: nginx did not start:" >&2; cat "$work/nginx-error.log" >&2; exit 1; }
nginx_port="$chosen_nginx_port"

cat >"$work/post.lua" <<'EOF'
wrk.method = "POST"
wrk.body = "gid=815"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.headers["User-Agent"] = "RuzaviDidarod"
EOF

# The same request to each, once: the reply bodies must be the same, and the header bytes are said.
python3 - "$nginx_port" "$server_port" <<'EOF'
import socket, sys
request = (b"POST /world HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           b"User-Agent: RuzaviDidarod\r\nContent-Length: 7\r\n\r\ngid=815")
def ask(port):
    with socket.create_connection(("127.0.0.1", int(port)), 5) as s:
        s.sendall(request)
        data = b""
        while b"\r\n\r\n" not in data:
            data += s.recv(65536)
        head, _, body = data.partition(b"\r\n\r\n")
        length = next(int(l.split(b":")[1]) for l in head.split(b"\r\n") if l.lower().startswith(b"content-length:"))
        while len(body) < length:
            body += s.recv(65536)
        return head.split(b"\r\n")[0].decode(), len(head) + 4, body
(nginx_status, nginx_head, nginx_body), (kavra_status, kavra_head, kavra_body) = ask(sys.argv[1]), ask(sys.argv[2])
assert nginx_body == kavra_body, "the replies differ"
print(f"same request to both (POST /world): nginx {nginx_status!r}, {nginx_head} header bytes; "
      f"kavra {kavra_status!r}, {kavra_head} header bytes; body {len(kavra_body)} bytes")
EOF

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

echo "reply: $(wc -c <"$work/www/world") bytes; $seconds s a run, wrk -t2; server $server"
printf '%-12s %-6s %12s %12s %8s\n' connections round nginx kavra ratio
for c in $connections; do
  for r in $(seq "$rounds"); do
    # Alternate the order, so neither server always runs on the warmer (or busier) machine.
    if [ $((r % 2)) -eq 1 ]; then
      n="$(run "$c" "http://127.0.0.1:$nginx_port/world" -s "$work/post.lua")"
      k="$(run "$c" "http://127.0.0.1:$server_port/world" -s "$work/post.lua")"
    else
      k="$(run "$c" "http://127.0.0.1:$server_port/world" -s "$work/post.lua")"
      n="$(run "$c" "http://127.0.0.1:$nginx_port/world" -s "$work/post.lua")"
    fi
    printf '%-12s %-6s %12.0f %12.0f %8.2f\n' "$c" "$r" "$n" "$k" "$(awk -v a="$k" -v b="$n" 'BEGIN {print (b > 0 ? a / b : 0)}')"
  done
done
