#!/usr/bin/env bash
# Cross-builds the 64-bit Windows VST3 (and our test host, where the tree has it) with
# mingw-w64 into build-win/:
#   build-win/plugin/VelaDyn_artefacts/Release/VST3/Vela-Dyn.vst3/Contents/x86_64-win/Vela-Dyn.vst3
# and packs that bundle folder into the zip for users, build-win/Vela-Dyn-<version>-windows-x64.zip,
# with LICENSE, README.txt and THIRD-PARTY-NOTICES.txt.
# Needs the packages of `scripts/install-deps.sh linux windows` (windows-ci.sh installs them).
# Usage: scripts/windows-build.sh [BUILD_DIR]   (default: build-win)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${1:-build-win}
deps=${VELA_WINDOWS_DEPS_DIR:-$root/build-win-deps}

scripts/windows-deps.sh "$deps"
# The Debian source versions built in (expat's, and whether it is the newest listed, matter
# for security fixes).
if [ -f "$deps/prefix/versions.txt" ]; then
    echo "Windows libraries built in, from Debian's sources:"
    sed 's/^/  /' "$deps/prefix/versions.txt"
fi

cmake -S . -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DVELA_WINDOWS_DEPS="$deps/prefix" -DVELA_WINDOWS_DEPS_SOURCES="$deps/src" \
    -DVELA_BUILD_TESTS=OFF -DVELA_BUILD_BENCH=OFF -DVELA_BUILD_TOOLS=ON >/dev/null

targets=(VelaDyn_VST3 VelaDyn_zip)
if cmake --build "$build" --target help | grep -q '^vela_host:'; then
    targets+=(vela_host)
fi
# One JUCE module compiles in up to about 1.2 GB with mingw: no more jobs than memory allows,
# so a busy machine doesn't kill the compiler.
jobs=${VELA_JOBS:-}
if [ -z "$jobs" ]; then
    available_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)
    jobs=$((available_kb / (1200 * 1024)))
    [ "$jobs" -le "$(nproc)" ] || jobs=$(nproc)
    [ "$jobs" -ge 2 ] || jobs=2
fi
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/Vela-Dyn-$version-windows-x64.zip
echo "Windows package: $zip ($(stat -c %s "$zip") bytes)"
