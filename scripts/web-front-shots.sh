#!/usr/bin/env bash
# Screenshots of kavra-server's web front at phone width (390 x 844) and desktop width (1280 x 800):
# a server on a free loopback port with a fresh data folder and sample players' results, entered
# with the game's own requests (kavra-tool web), then headless Chromium on every page.
#
#   scripts/web-front-shots.sh [BUILD_DIR] [OUT_DIR]     (defaults: build, web-front-shots)
#
# kavra-tool is taken from dist/Kavra/ (where the build lays it out) unless KAVRA_TOOL names it.
#
# Tournament figures are the one thing no request writes (only a played game does), so the sample
# gives them to the database directly. Nothing leaves this machine: the server listens on
# 127.0.0.1 and Chromium runs without background traffic.
set -euo pipefail

build=${1:-build}
out=${2:-web-front-shots}
server=$build/server/kavra-server
tool=${KAVRA_TOOL:-dist/Kavra/kavra-tool}
for program in "$server" "$tool"; do
  [ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 2; }
done
command -v chromium >/dev/null || { echo "missing chromium: scripts/install-deps.sh installs it" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "missing sqlite3" >&2; exit 2; }
mkdir -p "$out"

work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
base=http://127.0.0.1:$port
data=$work/data
mkdir -p "$data"
"$server" --data "$data" --add-news "Kavra 1.0 is out: the online tournament is open every evening." >/dev/null
"$server" --data "$data" --add-news "The weekly cup starts on Friday at 19:00 UTC.
Take a seat at any table; computer players fill the empty ones." >/dev/null
"$server" --data "$data" --listen "127.0.0.1:$port" >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 50); do
  curl -sf -o /dev/null "$base/web/" && break
  sleep 0.1
done

web() { "$tool" web --url "$base/$1" "${@:2}" >/dev/null; }

# nick, password, city, country name, country code, rating, 1115 cycle score
players=(
  "Vera|v-pass|Омск|Russia|1-001|31.42|640"
  "Hans|h-pass|Bonn|Germany|1-016|24.10|585"
  "Marie|m-pass|Lyon|France|1-015|19.75|512"
  "Lucia|l-pass|Sevilla|Spain|1-043|17.30|470"
  "Jan|j-pass|Ostrava|Czech_Republic|1-010|12.05|455"
  "Kenji|k-pass|Osaka|Japan|2-020|9.80|390"
  "Minho|n-pass|Busan|South_Korea|2-040|7.25|350"
)
for line in "${players[@]}"; do
  IFS='|' read -r nick pass city country code rating cycle <<<"$line"
  web account register-account nick="$nick" pw="$pass" city="$city" country1="$country" country2="$code" \
    sex=M email="$nick@mail.example.org" dater=13.12.2026
  web account save-game-record nick="$nick" pw="$pass" kon=50 rating="$rating" ses=1
  web world world-result gid=1115 nick="$nick" city="$city" country="$country" score="$cycle" R7=M R9=# R10=#
done
for line in "Ivan|Tver|1-001|812" "Sofia|Milano|1-024|760" "Olga|Kazan|1-001|705" "Pierre|Nantes|1-015|655" \
            "Ana|Porto|1-037|610" "Li|Shanghai|2-010|560" "Tom|Leeds|1-048|515" "Eva|Praha|1-010|480" \
            "Lars|Oslo|1-035|440" "Mia|Graz|1-004|400" "Noah|Austin|3-034|380"; do
  IFS='|' read -r nick city code score <<<"$line"
  web world world-result gid=815 nick="$nick" city="$city" country="$code" score="$score" R7=M R9=# R10=#
done
for line in "Droid|Brno|Czech_Republic|377" "Pixel|Lille|France|350" "Galaxy|Seoul|South_Korea|322"; do
  IFS='|' read -r nick city country score <<<"$line"
  web world world-result gid=915 nick="$nick" city="$city" country="$country" score="$score" R7=M R9=# R10=#
done
seat=0
for line in "Vera|Омск|Russia" "Hans|Bonn|Germany" "Marie|Lyon|France" "Lucia|Sevilla|Spain"; do
  IFS='|' read -r nick city country <<<"$line"
  seat=$((seat + 1))
  web tour take-or-leave-seat num=1 seat=$seat can=1 nick="$nick" city="$city" country="$country" sex=M ip=127.0.0.1
done
web tour take-or-leave-seat num=2 seat=1 can=1 nick=Jan city=Ostrava country=Czech_Republic sex=M ip=127.0.0.1
web stat start-report stat1=1 stat2=1
web stat start-report stat1=1 stat2=0
web stat like stat3=1 stat4=Kenji
web stat game-report R1=1250 R2=25 R3=4200 R4=3100 R5=180 R6=42
sqlite3 "$data/kavra-services.db" "
  INSERT OR REPLACE INTO tour_record(nick, score, kon, rating) VALUES
    ('Vera', 1840, 230, 82), ('Hans', 1210, 190, 66), ('Marie', 940, 260, 39),
    ('Jan', 515, 120, 44), ('Kenji', 300, 80, 38);"

shoot() {  # name path width height [accept-language]
  local profile
  profile=$(mktemp -d "$work/profile.XXXXXX")
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" --hide-scrollbars \
    --host-resolver-rules="MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1" ${5:+--accept-lang="$5"} \
    --window-size="$3,$4" --screenshot="$out/$1.png" "$base$2" >/dev/null 2>&1
}
pages=("home|/web/" "top1|/web/top/1" "top2|/web/top/2" "top3|/web/top/3" "top4|/web/top/4" "top5|/web/top/5"
       "top5-rating|/web/top/5?by=rating" "top6|/web/top/6" "tables|/web/tables" "stats|/web/stats"
       "news|/web/news" "not-found|/web/nope")
for page in "${pages[@]}"; do
  IFS='|' read -r name path <<<"$page"
  shoot "$name-phone" "$path" 390 844
  shoot "$name-desktop" "$path" 1280 800
done
shoot "home-phone-ru" /web/ 390 844 ru
shoot "top3-desktop-ja" "/web/top/3?lang=ja" 1280 800
shoot "tables-phone-de" "/web/tables?lang=de" 390 844
shoot "stats-phone-zh" /web/stats 390 844 zh-CN
echo "screenshots in $out"
