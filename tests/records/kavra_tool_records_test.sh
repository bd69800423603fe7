#!/bin/sh
# kavra-tool check, settings, history and club against real files: exit codes, output lines, and
# bytes from damaged files that must never reach the terminal unescaped.
# usage: kavra_tool_records_test.sh KAVRA_TOOL CLUB_FILE WORK_FOLDER
set -u
tool=$1
club=$2
work=$3
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)
rm -rf "$work" && mkdir -p "$work" || exit 1
failures=0
esc=$(printf '\033')
bel=$(printf '\007')
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# expect CODE OUTPUT_PATTERN command...: stdout and stderr together must match the pattern.
expect() {
    code=$1 pattern=$2
    shift 2
    output=$("$@" 2>&1)
    actual=$?
    if [ "$actual" -ne "$code" ] || ! printf '%s\n' "$output" | grep -q -- "$pattern"; then
        fail "$* gave exit $actual (wanted $code) and output:"
        printf '%s\n' "$output"
    fi
    case "$output" in *"$esc"* | *"$bel"*) fail "$* printed a raw control byte" ;; esac
}
# expect_fault CODE STDERR_PATTERN command...: exactly one line on stderr, matching.
expect_fault() {
    code=$1 pattern=$2
    shift 2
    errors=$("$@" 2>&1 >/dev/null)
    actual=$?
    lines=$(printf '%s\n' "$errors" | wc -l)
    if [ "$actual" -ne "$code" ] || [ -z "$errors" ] || [ "$lines" -ne 1 ] || ! printf '%s\n' "$errors" | grep -q -- "$pattern"; then
        fail "$* gave exit $actual (wanted $code) and stderr:"
        printf '%s\n' "$errors"
    fi
    case "$errors" in *"$esc"* | *"$bel"*) fail "$* printed a raw control byte on stderr" ;; esac
}

# Club files: verification, a read-only file the game accepts, a damaged one.
# A host can tell the version; asking for help is no mistake (standard output, exit 0).
expect 0 '^kavra-tool [0-9][0-9.]*$' "$tool" --version
expect 0 '^usage: kavra-tool <command>' "$tool" --help
expect 0 '^ok club$' "$tool" check "$club"
cp "$club" "$work/readonly.clb" && chmod a-w "$work/readonly.clb"
expect 0 '^ok club, read-only' "$tool" check "$work/readonly.clb"
sed '3s/^#/x/' "$club" > "$work/damaged.clb"
expect 1 '^club: checksum S1' "$tool" check "$work/damaged.clb"

# Settings: written back, checked, and files the reader could not take as settings.
printf '<# General>\r\n1\r\n' > "$work/short.ini"
expect 1 '^PlayerName=Mr.X$' "$tool" settings "$work/short.ini" --write "$work/Kavra.ini"
expect_fault 1 "short.ini: line 3: the file has 2 lines" "$tool" settings "$work/short.ini"
expect 0 '^ok settings$' "$tool" check "$work/Kavra.ini"
expect 1 'needed; every field keeps its default' "$tool" check "$work/short.ini"
expect 0 '^GifFrameDelay=1000$' "$tool" settings "$work/Kavra.ini"
[ "$(wc -l < "$work/Kavra.ini")" -eq 35 ] || fail "written settings are not 35 lines"
LC_ALL=C awk 'BEGIN { srand(7); for (i = 0; i < 1000; i++) printf "%c", int(rand() * 256) }' > "$work/random.ini"
expect_fault 1 "random.ini: line " "$tool" settings "$work/random.ini"
sed "24s/.*/Evil${esc}[2J${bel}/" "$work/Kavra.ini" > "$work/control.ini"
expect 0 '^PlayerName=Evil\\x1B\[2J\\x07$' "$tool" settings "$work/control.ini"
expect_fault 1 "Kavra.clb: line 18: the file has 17 lines" "$tool" settings "$club"

# History files: a table, CSV and JSON lines of the same four records.
history=$fixtures/Kavra_I0001.hst
expect 0 '^ok history$' "$tool" check "$history"
expect 0 '^  *2  21:40  07.03.2026  Ёжик  *10  *-35  *-1.50  tourney$' "$tool" history "$history"
expect 0 'Evil\\x1B\[31mRed' "$tool" history "$history"
expect 0 '^file,record,time,date,player,hands,result,rating,kind' "$tool" history --csv "$history"
expect 0 ',3,22:00,08.03.2026,"Bob/Ann, ""Al""",3,4,0.00,net' "$tool" history --csv "$history"
expect 0 '"player": "Evil\\u001B\[31mRed", "hands": 1, "result": 0, "rating": 0.00, "kind": "account"}$' \
    "$tool" history --json "$history"
expect 0 '"record": 2, .*"player": "Ёжик", "hands": 10, "result": -35, "rating": -1.50' "$tool" history --json "$history"
[ "$("$tool" history --json "$history" "$history" | wc -l)" -eq 8 ] || fail "two files should give eight JSON lines"
[ "$("$tool" history --csv "$history" | tr -d '\r' | wc -l)" -eq 5 ] || fail "CSV should be a header and four lines"
"$tool" history --csv "$history" | head -1 | grep -q "$(printf '\r')\$" || fail "CSV lines should end in CR LF"
if command -v python3 > /dev/null; then
    "$tool" history --json "$history" | python3 -c 'import json, sys; [json.loads(l) for l in sys.stdin]' ||
        fail "history --json is not one JSON object per line"
    "$tool" club --json "$fixtures/members.clb" | python3 -c 'import json, sys; json.load(sys.stdin)' ||
        fail "club --json is not JSON"
fi

# Club listing: members with place, rating, hands and points; the top ten.
expect 0 '^  *1  Ёжик  *2.142857  *7  *30$' "$tool" club "$fixtures/members.clb"
expect 0 '^  *2  Evil\\x1B\]0;x\\x07  *-12.250000  *120  *-8$' "$tool" club "$fixtures/members.clb"
expect 0 '^ *10  Newcomer  *10$' "$tool" club "$fixtures/members.clb"
expect 0 '^members: none$' "$tool" club "$club"
expect 0 '"members": \[{"place": 1, "name": "Ёжик", "rating": 2.142857, "hands": 7, "points": 30}' \
    "$tool" club --json "$fixtures/members.clb"

# Bad input: one line on stderr naming the file (and its line where there is one).
expect_fault 1 "damaged.hst: line 6: total 1 is" "$tool" history "$history" "$fixtures/damaged.hst"
expect_fault 1 "Kavra.clb: line 1: has 59 characters" "$tool" history "$club"
expect_fault 1 "damaged.clb: checksum S1" "$tool" club "$work/damaged.clb"
expect_fault 1 "none: cannot read" "$tool" history "$work/none"
expect_fault 1 "none: cannot read" "$tool" club "$work/none"
expect_fault 1 "none: cannot read" "$tool" check "$work/none"
expect_fault 1 "none: cannot read" "$tool" settings "$work/none"
expect_fault 1 "random.ini: line " "$tool" history "$work/random.ini"
expect_fault 1 "${work}/x\\\\x1B\[0m: cannot read" "$tool" club "$work/x${esc}[0m"
"$tool" history "$history" "$fixtures/damaged.hst" > "$work/out" 2>/dev/null
[ -s "$work/out" ] && fail "a damaged file among several should print no records"
expect_fault 2 "usage" "$tool" history
expect_fault 2 "one of --json and --csv" "$tool" history --json --csv "$history"
expect_fault 2 "unknown option '--tsv'" "$tool" history --tsv "$history"
expect_fault 2 "usage" "$tool" club
expect_fault 2 "more than one club file" "$tool" club "$club" "$club"
expect_fault 2 "unknown option" "$tool" club "$club" --csv
expect_fault 2 "usage" "$tool" settings
expect_fault 2 "unknown option" "$tool" settings "$work/Kavra.ini" --bogus
expect_fault 2 "needs a file name" "$tool" settings "$work/Kavra.ini" --write
expect_fault 2 "unknown command 'x\\\\x1B\[2J'" "$tool" "x${esc}[2J"

[ "$failures" -eq 0 ] && echo "all kavra-tool record checks passed"
exit "$failures"
