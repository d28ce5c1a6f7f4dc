# The counting checks of our shell tests, sourced by them: each check prints one line, and
# `finish NAME` prints the plain "NAME: N passed, N failed" line and gives the exit status.
passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok   - $*"; }
fail() { failed=$((failed + 1)); echo "FAIL - $*"; }
expect() { # expect DESCRIPTION EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: expected [$2], got [$3]"; fi
}
finish() { # finish NAME
    echo "$1: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
expect_verdict() { # expect_verdict CASE WANTED LOG CHECK [ARG...]: the check, run on one case, passed or failed
    local name=$1 want=$2 log=$3 verdict=failed
    shift 3
    "$@" >"$log" 2>&1 && verdict=passed
    if [ "$verdict" = "$want" ]; then
        pass "$(basename "$1") $verdict: $name"
    else
        fail "$(basename "$1") $verdict (should have $want): $name"
        sed 's/^/       /' "$log"
    fi
}
