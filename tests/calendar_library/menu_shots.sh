#!/usr/bin/env bash
# Screenshots of the main menu with the calendar library beside the game, on chosen dates.
#
#   tests/calendar_library/menu_shots.sh OUT-DIR DATE[+SECONDS...] ...
#
# DATE is YYYY-MM-DD; each +SECONDS takes a further shot that many seconds after the menu opens,
# so the right-hand card can be caught on a later holiday (it moves on every ten seconds). The
# first shot of a date is OUT-DIR/calendar_menu_DATE.png, later ones calendar_menu_DATE_<s>s.png.
# Runs dist/Kavra/kavra from a temporary copy of the application folder with the library in its
# parent folder, on a private Xvfb display, sound off, with the clock set by faketime (Debian
# package "faketime"); the game's services point at a closed loopback port.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
APP_DIR=${APP_DIR:-$root/dist/Kavra}
LIBRARY=${LIBRARY:-$root/dist/downloads/cards/ZuZCalendar01.dll}
[ $# -ge 2 ] || { echo "usage: $0 OUT-DIR DATE[+SECONDS...] ..." >&2; exit 2; }
out=$1
shift
for tool in Xvfb faketime import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
[ -x "$APP_DIR/kavra" ] || { echo "no kavra in $APP_DIR (build first)" >&2; exit 1; }
[ -f "$LIBRARY" ] || { echo "no calendar library at $LIBRARY (build first)" >&2; exit 1; }
mkdir -p "$out"

work=$(mktemp -d /tmp/kavra-calendar-shots.XXXXXX)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=99
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb PULSE_SERVER=/nonexistent
export KAVRA_DIRECTORY=http://127.0.0.1:9/directory

shot() {  # file: the screen cropped to the game's window (the root around it is black)
  import -window root "$work/screen.png"
  convert "$work/screen.png" -trim +repage "$1"
}

for arg in "$@"; do
  date=${arg%%+*}
  [[ $date =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || { echo "bad date $date" >&2; exit 2; }
  rm -rf "$work/game"
  mkdir -p "$work/game"
  cp -r "$APP_DIR" "$work/game/Kavra"
  cp "$LIBRARY" "$work/game/"
  # Noon of that day, running on from there.
  KAVRA_START_SCREEN=menu faketime "$date 12:00:00" "$work/game/Kavra/kavra" >/dev/null 2>&1 &
  game_pid=$!
  # A first run writes the settings file; turn the sound off and start again.
  for _ in $(seq 100); do [ -f "$work/game/Kavra/Kavra.ini" ] && break; sleep 0.1; done
  sleep 0.5
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  sed -i "2s/^\(.\)./\10/" "$work/game/Kavra/Kavra.ini"
  KAVRA_START_SCREEN=menu faketime "$date 12:00:00" "$work/game/Kavra/kavra" >/dev/null 2>&1 &
  game_pid=$!
  sleep 4
  shot "$out/calendar_menu_$date.png"
  echo "$out/calendar_menu_$date.png"
  waited=4
  rest=${arg#"$date"}
  IFS=+ read -r -a later <<<"${rest#+}"
  for seconds in "${later[@]}"; do
    [ -n "$seconds" ] || continue
    [ "$seconds" -gt "$waited" ] && sleep $((seconds - waited)) && waited=$seconds
    shot "$out/calendar_menu_${date}_${seconds}s.png"
    echo "$out/calendar_menu_${date}_${seconds}s.png"
  done
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
done
