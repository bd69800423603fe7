#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Kavra needs; with --bench also
# what the benchmarks load with (wrk, for bench/http_vs_nginx.sh), which no test needs.
# Idempotent: packages already present are not fetched again.
set -euo pipefail

# kavra-server keeps its data in SQLite, or in PostgreSQL through libpqxx-dev; the server tests run
# once more on a throwaway PostgreSQL cluster made with the postgresql package's initdb and pg_ctl.
# The SVG card decks of kdegames-card-data-kf5 and gnome-cards-data are drawn at build time by
# QtSvg (qt6-svg-dev) into the built-in cards and the optional picture libraries (tools/gen-libraries).
# kavra-server reads HTTP with Boost.Beast (libboost-dev, header only): its parser bounds the header
# in bytes and hands us every field to count, its streams time every read and write, and it runs on
# Asio, so a connection costs no thread. cpp-httplib (libcpp-httplib-dev) could bound neither the
# number of header lines nor a slow sender, and holds a thread per open connection; the tests still
# use it as a client and as a small test server. The table server stays on standalone Asio
# (libasio-dev).
# Debian's chromium loads kavra-server's web front in the tests (headless, on loopback only); nothing
# downloads a browser of its own. desktop-file-utils, appstream, lintian, librsvg2-bin, dpkg-dev (for
# dpkg-shlibdeps), file and fakeroot build and check the Debian package of `make deb`.
# nginx-light (with libnginx-mod-stream for the tables' TCP forward) is the reverse proxy of the
# hosting tests: each test starts its own nginx on loopback with a configuration of its own (the
# package's default site plays no part; `systemctl disable --now nginx` stops it on a machine where
# the package started it).
packages=(
  cmake g++ pkg-config make qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6sql6-sqlite
  gstreamer1.0-plugins-good libcurl4-openssl-dev libcpp-httplib-dev libboost-dev libsqlite3-dev libsodium-dev libgif-dev
  libasio-dev
  libfluidsynth-dev fluidsynth timgm6mb-soundfont espeak-ng sox libsox-fmt-mp3 famfamfam-flag-png
  kdegames-card-data-kf5 gnome-cards-data fonts-comic-neue fonts-liberation2 fonts-terminus
  fonts-dejavu-core fonts-wqy-microhei fonts-comfortaa libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-apps
  x11-utils xdotool
  imagemagick clang libclang-rt-14-dev python3-pyftpdlib libpqxx-dev postgresql chromium
  desktop-file-utils appstream lintian librsvg2-bin dpkg-dev file fakeroot nginx-light libnginx-mod-stream
)

# wrk for the load, beside nginx-light serving the same reply as a static file as the ceiling.
if [ "${1:-}" = "--bench" ]; then
  packages+=(wrk)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
