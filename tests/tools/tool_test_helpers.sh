# Helpers of the kavra-tool command-line tests: source it with the tool's path in $tool.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect_line() {  # expected-output args...
    local expected="$1"; shift
    local got
    got=$("$tool" "$@" 2>&1)
    [ "$got" = "$expected" ] || fail "kavra-tool $* printed '$got', expected '$expected'"
}

expect_usage_error() {  # args...
    local err code
    err=$("$tool" "$@" 2>&1 >/dev/null)
    code=$?
    [ "$code" -eq 2 ] || fail "kavra-tool $* exited $code, expected 2"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && [ -n "$err" ] || fail "kavra-tool $* should print one error line, got '$err'"
}
