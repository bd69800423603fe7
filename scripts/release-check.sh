#!/usr/bin/env bash
# The checks before a release (`make release-check`), on a finished build:
#   1. install into a temporary root (DESTDIR) and check the installed supplied files with the
#      installed kavra-tool;
#   2. start the installed game under Xvfb with HOME set to an empty folder: it makes the player's
#      folder under ~/.local/share/kavra/ from the installed files and closes as a player would;
#      a second start keeps that folder's clubs as they are, even with the installed club damaged;
#      a second player gets a folder of their own;
#   3. validate the desktop entry and the AppStream data as installed;
#   4. build the Debian package and run lintian on it; install, remove and purge it in a dpkg root
#      of its own: remove stops and disables the service, purge removes its data.
#
#   scripts/release-check.sh [BUILD_DIR]      (default: build)
#
# The game is pointed at a closed loopback port for its web services, so nothing leaves this machine.
set -euo pipefail

build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || { echo "no build in $build: run make build first" >&2; exit 2; }
for program in xvfb-run xdotool xprop desktop-file-validate appstreamcli lintian cpack dpkg-shlibdeps dpkg-deb; do
  command -v "$program" >/dev/null || { echo "missing $program: scripts/install-deps.sh installs it" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/root
failures=0
step() { echo "== $*"; }
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

step "install into $stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log"
for file in usr/games/kavra usr/games/kavra-tool usr/bin/kavra-server usr/share/kavra/Kavra.clb \
  usr/share/kavra/Kavra.net usr/share/applications/io.kavra.Kavra.desktop \
  usr/share/metainfo/io.kavra.Kavra.metainfo.xml usr/share/icons/hicolor/scalable/apps/io.kavra.Kavra.svg \
  usr/share/icons/hicolor/48x48/apps/io.kavra.Kavra.png usr/share/man/man6/kavra.6.gz \
  usr/share/man/man6/kavra-tool.6.gz usr/share/man/man8/kavra-server.8.gz \
  usr/lib/systemd/system/kavra-server.service; do
  [ -e "$stage/$file" ] || fail "not installed: /$file"
done

step "kavra-tool check on the installed supplied files"
for club in Kavra.clb Kavra.net; do
  "$stage/usr/games/kavra-tool" check "$stage/usr/share/kavra/$club" || fail "kavra-tool check $club"
done

# One start of the installed game on a private display, closed after a few seconds by its own timer.
# With a second argument, the window class of its window is written to that file meanwhile.
start_game() {
  local home=$1 class_file=${2:-}
  env -u XDG_DATA_HOME -u QT_QPA_PLATFORM HOME="$home" KAVRA_START_SCREEN=menu KAVRA_CLOSE_AFTER_MS=4000 \
    KAVRA_DIRECTORY=http://127.0.0.1:9/directory \
    timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
      "$1" & game=$!
      if [ -n "$2" ]; then
        for attempt in $(seq 50); do
          window=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n 1)
          if [ -n "$window" ]; then xprop -id "$window" WM_CLASS >"$2"; break; fi
          sleep 0.1
        done
      fi
      wait "$game"' sh "$stage/usr/games/kavra" "$class_file" >"$work/game.log" 2>&1
}

if [ -x "$stage/usr/games/kavra" ]; then
  step "first start with an empty home"
  home=$work/home
  mkdir -p "$home"
  folder=$home/.local/share/kavra/Kavra
  start_game "$home" "$work/wm_class" || { cat "$work/game.log" >&2; fail "first start exited with an error"; }
  # A dock matches the window to the menu entry by the class the entry names.
  class=$(sed -n 's/^StartupWMClass=//p' "$stage/usr/share/applications/io.kavra.Kavra.desktop")
  grep -q "\"$class\"\$" "$work/wm_class" 2>/dev/null ||
    fail "the window's class ($(cat "$work/wm_class" 2>/dev/null)) is not the entry's StartupWMClass ($class)"
  for name in Kavra.clb Kavra.net Kavra.ini; do
    [ -f "$folder/$name" ] || fail "the first start left no $folder/$name"
  done
  cmp -s "$folder/Kavra.clb" "$stage/usr/share/kavra/Kavra.clb" || fail "the player's club is not the supplied one"
  "$stage/usr/games/kavra-tool" check "$folder/Kavra.clb" || fail "kavra-tool check on the player's club"
  [ ! -e "$stage/usr/share/kavra/Kavra.ini" ] || fail "the game wrote into the installed folder"

  step "second start uses the club of the first"
  before=$(sha256sum "$folder/Kavra.clb" "$folder/Kavra.net")
  # The installed club is damaged meanwhile: the second start must keep the player's clubs as they are.
  cp "$stage/usr/share/kavra/Kavra.clb" "$work/Kavra.clb.installed"
  printf 'damaged\r\n' >"$stage/usr/share/kavra/Kavra.clb"
  start_game "$home" || { cat "$work/game.log" >&2; fail "second start exited with an error"; }
  cp "$work/Kavra.clb.installed" "$stage/usr/share/kavra/Kavra.clb"
  [ "$before" = "$(sha256sum "$folder/Kavra.clb" "$folder/Kavra.net")" ] || fail "the second start changed the clubs"

  step "a second player gets a folder of their own"
  other=$work/other
  mkdir -p "$other"
  start_game "$other" || { cat "$work/game.log" >&2; fail "the second player's start exited with an error"; }
  [ -f "$other/.local/share/kavra/Kavra/Kavra.clb" ] || fail "the second player has no club of their own"
else
  echo "the game is not built (KAVRA_WITH_QT=OFF): the start checks are skipped"
fi

step "desktop-file-validate and appstreamcli validate"
desktop-file-validate "$stage/usr/share/applications/io.kavra.Kavra.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$stage/usr/share/metainfo/io.kavra.Kavra.metainfo.xml" || fail "appstreamcli validate"

step "Debian package and lintian"
rm -f "$build"/kavra_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$build"/kavra_*.deb 2>/dev/null | head -n 1)
if [ -n "$deb" ]; then
  dpkg-deb --field "$deb" Package Version Installed-Size Depends
  echo "size: $(stat -c %s "$deb") bytes"
  lintian --info "$deb" || fail "lintian reports errors"

  step "the package's scripts: remove stops and disables the service, purge removes its data"
  # dpkg in a root of its own; the scripts work below DPKG_ROOT.
  root=$work/dpkg-root
  wants=$root/etc/systemd/system/multi-user.target.wants
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$wants" "$root/var/lib/private/kavra"
  touch "$root/var/lib/dpkg/status"
  in_root() { dpkg --root="$root" --force-script-chrootless --force-depends --force-not-root --log=/dev/null "$@"; }
  if in_root -i "$deb" >"$work/dpkg.log" 2>&1; then
    ln -s /usr/lib/systemd/system/kavra-server.service "$wants/kavra-server.service"  # as `systemctl enable` does
    echo data >"$root/var/lib/private/kavra/kavra-services.db"
    ln -s private/kavra "$root/var/lib/kavra"
    in_root -r kavra >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -r"; }
    [ ! -e "$wants/kavra-server.service" ] && [ ! -L "$wants/kavra-server.service" ] || fail "remove left the service enabled"
    [ -f "$root/var/lib/private/kavra/kavra-services.db" ] || fail "remove took the service's data"
    in_root -P kavra >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -P"; }
    [ ! -e "$root/var/lib/private/kavra" ] && [ ! -L "$root/var/lib/kavra" ] || fail "purge left the service's data"
  else
    cat "$work/dpkg.log" >&2
    fail "the package does not install into a root of its own"
  fi
else
  fail "no package was built"
fi

if [ "$failures" -ne 0 ]; then
  echo "release-check: $failures failures" >&2
  exit 1
fi
echo "release-check: all passed"
