#!/usr/bin/env bash
# Usage: tool_calendar_test.sh PATH-TO-kavra-tool
set -u
tool="$1"
. "$(dirname "$0")/../tools/tool_test_helpers.sh"

expect_line "date=2025-05-09 weekday=6 sunday=no language=1
card=1 picture=R_02 day=9 month=мая hint=Телец
card=2 picture=R_VOSSNAK hint=Год Змеи
card=3 picture=R_VICTORY hint=День Победы (80-я годовщина, Российский праздник)" calendar --date 2025-05-09 --language 1

expect_line "date=2024-09-22 weekday=1 sunday=yes language=0
card=1 picture=R_06 day=22 month=September hint=Virgo
card=2 picture=R_VOSDRAG hint=Year of the Dragon" calendar --language 0 --date 2024-09-22

pictures=$("$tool" calendar --pictures)
[ "$(printf '%s\n' "$pictures" | wc -l)" -eq 107 ] || fail "calendar --pictures should name 1 + 12 + 12 + 82 pictures"
[ "$(printf '%s\n' "$pictures" | sort -u | wc -l)" -eq 107 ] || fail "calendar --pictures names a picture twice"
for name in R_BASE R_01 R_12 R_VOSKRIS R_VOSPIG0 R_NEWYEAR R_PASHA00 R_PASHAK0; do
    printf '%s\n' "$pictures" | grep -qx "$name" || fail "calendar --pictures lacks $name"
done

"$tool" calendar >/dev/null || fail "kavra-tool calendar without arguments failed"

expect_usage_error calendar --date 2024-02-30
expect_usage_error calendar --date 2023-02-29
expect_usage_error calendar --date 1500-01-01
expect_usage_error calendar --date 2024-1-1
expect_usage_error calendar --date
expect_usage_error calendar --language 10
expect_usage_error calendar --language -1
expect_usage_error calendar --colour red
expect_usage_error calendar --pictures --date 2024-01-01

[ "$failures" -eq 0 ] || exit 1
echo "all calendar tool checks passed"
