#!/usr/bin/env bash
# Installs the Debian packages a build needs, when any is missing, showing apt's progress and
# waiting while another apt holds its lock. Needs root (or sudo).
# Usage: scripts/install-deps.sh [linux|windows]...   (default: linux)
set -euo pipefail

linux_packages=(
    build-essential cmake ninja-build pkg-config git
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    libfreetype-dev libfontconfig1-dev libasound2-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libgl-dev
    zlib1g-dev libpng-dev libjpeg-dev libexpat1-dev
    fonts-inter xvfb xauth
)
windows_packages=(
    mingw-w64-x86-64-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    libz-mingw-w64-dev wine64 icoutils dpkg-dev
)

wanted=()
for kind in "${@:-linux}"; do
    case "$kind" in
        linux) wanted+=("${linux_packages[@]}") ;;
        windows) wanted+=("${windows_packages[@]}") ;;
        *) echo "unknown package set: $kind" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing with apt-get: ${missing[*]}"
here=$(cd "$(dirname "$0")" && pwd)
"$here/apt-get-waiting.sh" update
"$here/apt-get-waiting.sh" install -y --no-install-recommends "${missing[@]}"
