#!/usr/bin/env bash
# The AppStream screenshots (packaging/io.kavra.Kavra.metainfo.xml names them menu.png, table.png
# and showdown.png), taken from the real main window under Xvfb by kavra-app-shot, plus the icon at
# the sizes a desktop shows it. Upload the folder to the screenshot address the metainfo names.
#
#   scripts/appstream-shots.sh [BUILD_DIR] [OUT_DIR]     (defaults: build, appstream-shots)
set -euo pipefail

build=${1:-build}
out=${2:-appstream-shots}
shot=$build/tests/table/kavra-app-shot
[ -x "$shot" ] || { echo "missing $shot: cmake --build $build --target kavra-app-shot" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "missing xvfb-run: scripts/install-deps.sh installs it" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

env -u QT_QPA_PLATFORM timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$shot" "$work"
cp "$work/app_1_menu.png" "$out/menu.png"
cp "$work/app_3_own_turn.png" "$out/table.png"
cp "$work/app_4_hand_over.png" "$out/showdown.png"
for size in 32 48 128 256; do
  rsvg-convert -w "$size" -h "$size" packaging/kavra.svg -o "$out/icon-$size.png"
done
ls -l "$out"
