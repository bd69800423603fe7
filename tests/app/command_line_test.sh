#!/bin/sh
# kavra --version, --help and -h answer on standard output and exit 0 without a display (they once
# aborted looking for one), with nothing on standard error.
# Usage: command_line_test.sh KAVRA VERSION
set -u
kavra=$1
version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for option in --version --help -h; do
    out=$("$kavra" "$option" 2>"$errors")
    status=$?
    [ "$status" -eq 0 ] || fail "$option exited $status: $(cat "$errors")"
    [ -s "$errors" ] && fail "$option wrote to standard error: $(cat "$errors")"
    case $option in
        --version) [ "$out" = "Kavra $version" ] || fail "--version printed '$out'" ;;
        *) printf '%s\n' "$out" | head -n 1 | grep -q '^Usage: kavra' || fail "$option printed '$out'" ;;
    esac
done
echo "ok"
