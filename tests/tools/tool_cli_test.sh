#!/usr/bin/env bash
# Usage: tool_cli_test.sh PATH-TO-kavra-tool
set -u
tool="$1"
. "$(dirname "$0")/../tools/tool_test_helpers.sh"

expect_line "9 13 0 0 0 0 hole=1,2 board=1,2,3 name=Royal-Flush" besthand As Ks 2c 3d Qs Js Ts 4h 5h
expect_line "1 13 12 8 7 6 hole=1,2 board=3,4,5 name=High card" besthand Ah Kh Qh Jh 2h 3c 7d 8s 9c
expect_line "9 13 0 0 0 0 hole=1,2 board=1,2,3 name=Royal-Flush" besthand Тп Кп 2к 3б Дп Вп 1п 4ч 5ч

expect_usage_error besthand As Ks 2c 3d Qs Js Ts 4h
expect_usage_error besthand As Ks 2c 3d Qs Js Ts 4h Xx
expect_usage_error besthand As Ks 2c 3d Qs Js Ts 4h As
expect_usage_error sim --hands -3
expect_usage_error sim --hands 10x
expect_usage_error sim --hands 5 --seed
expect_usage_error sim --colour red
expect_usage_error no-such-command
expect_usage_error history
expect_usage_error club

# The passport and account field checks: result, command, mode, text.
while IFS='|' read -r want command mode text; do
    expect_line "$want" "$command" "$mode" "$text"
done <<'CASES'
3|passport-check|1|Vera
2|passport-check|1|Вера
1|passport-check|1|A
1|passport-check|1|Ve ra
1|passport-check|1|Thirteenchars
3|passport-check|2|Sankt-Peterburg
1|passport-check|2|Sankt-Peterburgo
1|passport-check|0|#
3|passport-check|0|x
1|account-check|1|Вера
2|account-check|2|Москва
1|account-check|3|abc
3|account-check|3|abcd
3|account-check|4|a@b
1|account-check|4|@ab
1|account-check|4|ab@
CASES
expect_usage_error passport-check 3 Vera
expect_usage_error account-check 5 Vera
expect_usage_error passport-check 1

help=$("$tool" help)
for command in history club check settings passport-check account-check; do
    printf '%s\n' "$help" | grep -q "^  $command " || fail "kavra-tool help does not list $command"
done

a=$("$tool" sim --hands 30 --seed 5) || fail "sim failed"
b=$("$tool" sim --hands 30 --seed 5)
[ "$a" = "$b" ] || fail "sim with the same seed printed different output"
[ "$(printf '%s\n' "$a" | wc -l)" -eq 31 ] || fail "sim should print 30 hands and a summary"
printf '%s\n' "$a" | tail -1 | grep -q '^{"hands": 30, "chips": \[.*\], "signature": [0-9]*}$' || fail "bad summary line"

if [ "$failures" -eq 0 ]; then echo "kavra-tool: all checks passed"; exit 0; fi
exit 1
