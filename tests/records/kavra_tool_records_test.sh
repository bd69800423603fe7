#!/bin/sh
# kavra-tool check and settings against real files: exit codes and output lines.
# usage: kavra_tool_records_test.sh KAVRA_TOOL CLUB_FILE WORK_FOLDER
set -u
tool=$1
club=$2
work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
failures=0
expect() {  # expect CODE OUTPUT_PATTERN command...
    code=$1 pattern=$2
    shift 2
    output=$("$@" 2>&1)
    actual=$?
    if [ "$actual" -ne "$code" ] || ! printf '%s\n' "$output" | grep -q -- "$pattern"; then
        echo "FAIL: $* gave exit $actual (wanted $code) and output:"
        printf '%s\n' "$output"
        failures=$((failures + 1))
    fi
}

expect 0 '^ok club$' "$tool" check "$club"
# One byte changed in a member line: the sums no longer match.
sed '3s/^#/x/' "$club" > "$work/damaged.clb"
expect 1 '^club: checksum S1' "$tool" check "$work/damaged.clb"

printf '<# General>\r\n1\r\n' > "$work/short.ini"
expect 0 '^PlayerName=Mr.X$' "$tool" settings "$work/short.ini" --write "$work/Kavra.ini"
expect 0 '^ok settings$' "$tool" check "$work/Kavra.ini"
expect 1 'needed; every field keeps its default' "$tool" check "$work/short.ini"
expect 0 '^GifFrameDelay=1000$' "$tool" settings "$work/Kavra.ini"
[ "$(wc -l < "$work/Kavra.ini")" -eq 35 ] || { echo "FAIL: written settings are not 35 lines"; failures=$((failures + 1)); }

expect 2 'cannot read' "$tool" check "$work/none"
expect 2 'usage' "$tool" settings
expect 2 'unknown option' "$tool" settings "$work/Kavra.ini" --bogus
expect 2 'needs a file name' "$tool" settings "$work/Kavra.ini" --write

[ "$failures" -eq 0 ] && echo "all kavra-tool record checks passed"
exit "$failures"
