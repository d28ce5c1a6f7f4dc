#!/usr/bin/env bash
# The test host's command line as a user meets it: a usage error exits non-zero with the usage
# on stderr, --help exits 0 with it on stdout, a --set value beyond a parameter's range is
# clamped and says so (and a value inside it, or at its end, says nothing), and a relative
# --wav path is the caller's folder's.
# Usage: host-command-line.sh HOST BUNDLE WORK_DIR
set -euo pipefail
host=$1 bundle=$2 work=$3
fail() { echo "FAIL - $*"; exit 1; }
ok() { echo "ok   - $*"; }
rm -rf "$work"
mkdir -p "$work/caller"

status=0
"$host" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -ne 0 ] || fail "no arguments exits 0"
[ ! -s "$work/out" ] && grep -q '^usage: vela_host' "$work/err" || fail "no arguments: the usage is not on stderr alone"
ok "no arguments: exit $status, the usage on stderr"

"$host" --help >"$work/out" 2>"$work/err" || fail "--help exits non-zero"
grep -q '^usage: vela_host' "$work/out" || fail "--help prints no usage on stdout"
ok "--help: exit 0, the usage on stdout"

# setting | clamp message expected on stderr (empty: none) | the Settings line
cases=(
    "mix=7|--set mix=7 is outside Mix's range (0 to 1): clamped to 1|  Mix             1.0000000"
    "input=30|--set input=30 is outside Input's range (-12 to 24): clamped to 24|  Input           24.0000000"
    "Output=-40|--set Output=-40 is outside Output's range (-18 to 18): clamped to -18|  Output          -18.0000000"
    "mix=0.5||  Mix             0.5000000"
    "input=-12||  Input           -12.0000000"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r setting message line <<<"$entry"
    "$host" "$bundle" --set "$setting" >"$work/out" 2>"$work/err" || { cat "$work/err"; fail "--set $setting exits non-zero"; }
    grep -qxF -- "$line" "$work/out" || { cat "$work/out"; fail "--set $setting: no line [$line]"; }
    if [ -n "$message" ]; then
        grep -qxF -- "vela_host: $message" "$work/err" || { cat "$work/err"; fail "--set $setting: not [$message] on stderr"; }
        ok "--set $setting: $message"
    else
        ! grep -q 'clamped' "$work/err" || { cat "$work/err"; fail "--set $setting is in range, yet reported as clamped"; }
        ok "--set $setting: in range, nothing said"
    fi
done

(cd "$work/caller" && "$host" "$bundle" --wav out.wav >"$work/out" 2>&1) || { cat "$work/out"; fail "--wav out.wav exits non-zero"; }
[ -s "$work/caller/out.wav" ] || fail "--wav out.wav run in $work/caller wrote no $work/caller/out.wav"
ok "--wav out.wav writes into the folder the host runs in"
