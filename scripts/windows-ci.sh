#!/usr/bin/env bash
# CI step for the Windows deliverable, on a fresh Debian 12 machine: installs the cross
# toolchain and Wine, builds the image libraries, cross-builds the VST3 and our host into
# build-win/, checks the PE file and runs the host under Wine. Non-zero exit on any failure.
# Usage: scripts/windows-ci.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds() { echo $(($(date +%s) - $1)); }

started=$(date +%s)
scripts/install-deps.sh linux windows
installed=$(seconds "$started")

mark=$(date +%s)
scripts/windows-build.sh build-win
built=$(seconds "$mark")

mark=$(date +%s)
scripts/windows-check.sh build-win
checked=$(seconds "$mark")

echo "Windows step: packages ${installed} s, cross-build ${built} s, checks ${checked} s, total $(seconds "$started") s"
