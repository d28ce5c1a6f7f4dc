#!/usr/bin/env bash
# Runs every test on a fresh Debian 12 machine: installs what is missing, then
#   1. the release build and all its tests (engine, processor, editor, the library's exports, the
#      real bundle in our host and its command line, the bundle driven through the raw VST3
#      interfaces with hostile calls, installing it stripped into a throwaway home folder and
#      finding it there by scanning),
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. the threading tests built with ThreadSanitizer,
#   4. the Windows cross-build, the zip for users (its tree, licence, read-me, third-party notices,
#      stripped DLL), the PE checks of its DLL and our Windows host under Wine on the bundle
#      unpacked from it.
# VELA_SKIP_WINDOWS=1 leaves out step 4 (for a quick local run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

sets=(linux)
[ "${VELA_SKIP_WINDOWS:-0}" = 1 ] || sets+=(windows)
scripts/install-deps.sh "${sets[@]}"

jobs=$(nproc)
# A sanitizer build of a JUCE module takes over a gigabyte of memory: fewer jobs on a small machine.
mem_gib=$(awk '/MemAvailable/ { printf "%d", $2 / 1048576 }' /proc/meminfo)
san_jobs=$(( mem_gib * 2 / 3 ))
[ "$san_jobs" -ge 1 ] || san_jobs=1
[ "$san_jobs" -le "$jobs" ] || san_jobs=$jobs
step() { printf '\n==== %s ====\n' "$*"; }

step "Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "$jobs"
ctest --no-tests=error --test-dir build --output-on-failure --parallel "$jobs"

step "AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
# Debug: JUCE's assertions and leak detector are on, and the sanitized code builds quickest.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVELA_SANITIZE=address,undefined -DVELA_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan --parallel "$san_jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --no-tests=error --test-dir build-asan --output-on-failure --parallel "$jobs"

step "ThreadSanitizer build and threading tests"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVELA_SANITIZE=thread -DVELA_BUILD_BENCH=OFF -DVELA_BUILD_TOOLS=OFF >/dev/null
cmake --build build-tsan --parallel "$san_jobs" --target processor_thread_tests
TSAN_OPTIONS=halt_on_error=1 ctest --no-tests=error --test-dir build-tsan --output-on-failure -L threads

if [ "${VELA_SKIP_WINDOWS:-0}" != 1 ]; then
    step "Windows cross-build, PE checks and Wine run"
    scripts/windows-ci.sh
fi
