#!/usr/bin/env bash
# Runs apt-get (through sudo when not root) with its output shown, so that a long install
# shows its progress, and so that another apt or dpkg at work makes it wait instead of fail:
# installs wait on dpkg's lock (DPkg::Lock::Timeout); apt-get update does not wait on its lists
# lock, so an update that finds that lock held is tried again every few seconds.
# Usage: scripts/apt-get-waiting.sh APT-GET-ARGUMENTS...
#   VELA_APT_WAIT: how long to wait for a lock, in seconds (default 600).
set -euo pipefail
wait_seconds=${VELA_APT_WAIT:-600}
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
trap 'rm -f "$log"' EXIT
deadline=$(($(date +%s) + wait_seconds))
while true; do
    status=0
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$wait_seconds" "$@" 2>&1 | tee "$log" || status=$?
    [ "$status" -ne 0 ] || exit 0
    if grep -q 'Could not get lock' "$log" && [ "$(date +%s)" -lt "$deadline" ]; then
        echo "apt-get $1: another apt or dpkg holds apt's lock; trying again in 5 s (waiting up to ${wait_seconds} s in all)"
        sleep 5
        continue
    fi
    exit "$status"
done
