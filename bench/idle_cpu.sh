#!/bin/bash
# Idle CPU of the intro and the main menu, for every window size, with the menu song off and on.
#
# Runs the real `kavra` from the application folder under a private Xvfb display, on a temporary
# copy of that folder (the real settings and club files never change), with sound effects off.
# For each window size and music setting it writes both into the copy's settings file, starts the
# game, waits for it to settle, then reads the process's CPU time (utime + stime from
# /proc/PID/stat) over the measuring window.
#
# Sound: on a machine without a sound card the song's synthesiser finds no audio output, gives up
# and costs nothing, unlike on a desktop. So the script starts a private PulseAudio server whose
# only output is a null sink: it takes the samples at the pace of a sound card and drops them, and
# the synthesiser and the media player run exactly as on a desktop (which offers the same protocol
# through PulseAudio or PipeWire). Without the `pulseaudio` program the run stops, unless
# --no-audio-server is given: the figures then show a machine without sound.
#
# Usage: bench/idle_cpu.sh [--sizes "1 2 3 4 5"] [--music "off on"] [--seconds 20] [--settle 4]
#        [--screens "intro menu"] [--shots DIR] [--no-audio-server]
#   APP_DIR (default dist/Kavra beside this script's parent) names the application folder.
#   --shots DIR also saves a screenshot of each run as DIR/<screen>-<size>-music-<on|off>.png.
#
# The game reads KAVRA_START_SCREEN: "menu" dismisses the intro as soon as the start-up work is
# done, as a key press would; "table" then opens a game against the computer, which waits at the
# player's turn; unset, the game stays on the intro. `--screens "intro menu table"` measures all three.
#
# Output: one line per window size and music setting,
#   size N  WIDTHxHEIGHT  music off  intro  X.XX %  menu  Y.YY %
# where each figure is the CPU time the game process used during the measuring window, as a
# percentage of one core (100 % = one core busy all the time). Both the main thread and any helper
# threads count (the song's synthesiser among them); the X server's and the audio server's own
# work does not. The intro is always drawn at the smallest size, so its figure should not depend on
# the size; the menu's size is the one of the line. Size 2 is "full screen", i.e. the Xvfb screen's
# work area (SCREEN, default 1920x1080).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
APP_DIR=${APP_DIR:-$here/../dist/Kavra}
SCREEN=${SCREEN:-1920x1080}
sizes="1 2 3 4 5"
music="off on"
seconds=20
settle=4
screens="intro menu"
shots=""
audio_server=1
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes) sizes=$2; shift 2 ;;
    --music) music=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --screens) screens=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    --no-audio-server) audio_server=0; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

[ -x "$APP_DIR/kavra" ] || { echo "no kavra in $APP_DIR (build first)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing" >&2; exit 1; }
if [ "$audio_server" = 1 ] && ! command -v pulseaudio >/dev/null; then
  echo "pulseaudio is missing (apt-get install --no-install-recommends pulseaudio), or pass --no-audio-server" >&2
  exit 1
fi

work=$(mktemp -d /tmp/kavra-idle.XXXXXX)
xvfb_pid=""
pulse_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number: no lock file and no socket.
display=99
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "${SCREEN}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb

if [ "$audio_server" = 1 ]; then
  pulse="$work/pulse"
  mkdir -p "$pulse"
  printf '%s\n' "load-module module-null-sink sink_name=silent" "set-default-sink silent" \
    "load-module module-native-protocol-unix auth-anonymous=1 socket=$pulse/native" >"$pulse/default.pa"
  # Its own home and runtime folder, so it never meets a user's audio server or settings.
  HOME="$pulse" XDG_RUNTIME_DIR="$pulse" pulseaudio -n -F "$pulse/default.pa" --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=no >/dev/null 2>&1 &
  pulse_pid=$!
  for _ in $(seq 50); do [ -S "$pulse/native" ] && break; sleep 0.1; done
  [ -S "$pulse/native" ] || { echo "the private PulseAudio server did not start" >&2; exit 1; }
  export PULSE_SERVER="unix:$pulse/native"
else
  export PULSE_SERVER=/nonexistent
fi

cp -r "$APP_DIR" "$work/Kavra"
app="$work/Kavra"
ticks=$(getconf CLK_TCK)

cpu_ticks() {  # utime + stime of a process, in clock ticks
  # The command name may hold blanks; the fields after the closing parenthesis are fixed.
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }
  # shellcheck disable=SC2086
  set -- $stat
  echo $(( ${12} + ${13} ))
}

# Writes the settings file with window size $1, sound effects off and the song $2 (off or on). The
# first run lets the game write its own default file; only the two flag columns change.
write_settings() {
  local ini="$app/Kavra.ini"
  if [ ! -f "$ini" ]; then
    "$app/kavra" >/dev/null 2>&1 &
    local pid=$!
    for _ in $(seq 100); do [ -f "$ini" ] && break; sleep 0.1; done
    sleep 0.5
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -f "$ini" ] || { echo "the game wrote no settings file" >&2; exit 1; }
  fi
  # Line 2 holds the general flags: column 2 is sound and music (0 = both off, 3 = music only),
  # column 9 the window size.
  local flag=0
  [ "$2" = on ] && flag=3
  sed -i "2s/^\(.\)./\1$flag/; 2s/^\(.\{8\}\)./\1$1/" "$ini"
}

measure() {  # screen, size, music -> percentage of one core
  local screen=$1 size=$2 mode=$3
  write_settings "$size" "$mode"
  if [ "$screen" != intro ]; then
    KAVRA_START_SCREEN=$screen "$app/kavra" >/dev/null 2>&1 &
  else
    env -u KAVRA_START_SCREEN "$app/kavra" >/dev/null 2>&1 &
  fi
  game_pid=$!
  sleep "$settle"
  local before after
  before=$(cpu_ticks "$game_pid")
  local start=$(date +%s.%N)
  sleep "$seconds"
  after=$(cpu_ticks "$game_pid")
  local end=$(date +%s.%N)
  if [ -n "$shots" ]; then
    mkdir -p "$shots"
    import -display "$DISPLAY" -window root "$shots/$screen-$size-music-$mode.png" 2>/dev/null || true
  fi
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  awk -v t=$((after - before)) -v hz="$ticks" -v a="$start" -v b="$end" \
    'BEGIN { printf "%6.2f", 100 * t / hz / (b - a) }'
}

geometry() {
  case "$1" in
    2) echo "$SCREEN" ;;
    3) echo 990x650 ;;
    4) echo 1290x850 ;;
    5) echo 1520x1000 ;;
    *) echo 760x500 ;;
  esac
}

for size in $sizes; do
  for mode in $music; do
    line="size $size  $(printf '%-9s' "$(geometry "$size")")  music $(printf '%-3s' "$mode")"
    for screen in $screens; do
      line="$line  $screen $(measure "$screen" "$size" "$mode") %"
    done
    echo "$line"
  done
done
