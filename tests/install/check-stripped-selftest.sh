#!/usr/bin/env bash
# Makes sure check-stripped.sh passes a library stripped the way ours are and fails each fault.
# The debug file is padded until its checksum holds a zero byte: a link read as text loses
# such a byte, and the name beside it with it.
# Usage: tests/install/check-stripped-selftest.sh [WORK_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=${1:-$(mktemp -d)}
rm -rf "$work" && mkdir -p "$work"
cd "$work"
# shellcheck source=../lib/checks.sh
source "$here/../lib/checks.sh"

printf 'struct CompressorEngine { void process (float*); };\nvoid CompressorEngine::process (float* x) { *x *= 0.5f; }\n' >engine.cpp
c++ -shared -fPIC -g -o built.so engine.cpp

crc_of() { gzip -c "$1" | tail -c 8 | head -c 4 | od -An -tx1; }
objcopy --only-keep-debug built.so plain.debug
for pad in $(seq 1 4000); do
    head -c "$pad" /dev/zero >pad.bin
    objcopy --add-section .vela_pad=pad.bin plain.debug lib.so.debug
    [[ " $(crc_of lib.so.debug) " == *" 00 "* ]] && break
done
[[ " $(crc_of lib.so.debug) " == *" 00 "* ]] || { echo "no padding gave a checksum with a zero byte"; exit 1; }

strip_and_link() { # strip_and_link OUTPUT DEBUG_FILE
    objcopy --strip-all built.so "$1"
    objcopy --add-gnu-debuglink="$2" "$1"
}
strip_and_link shipped.so lib.so.debug
cp lib.so.debug other.so.debug
strip_and_link other-name.so other.so.debug
(mkdir -p stale && cp plain.debug stale/lib.so.debug && cd stale && objcopy --strip-all ../built.so shipped.so &&
    objcopy --add-gnu-debuglink=lib.so.debug shipped.so)
c++ -shared -fPIC -O2 -o other-code.so engine.cpp
objcopy --strip-all other-code.so other-code-shipped.so
objcopy --add-gnu-debuglink=lib.so.debug other-code-shipped.so

# case name | shipped | debug file | built | verdict
cases=(
    "stripped with its debug link|shipped.so|lib.so.debug|built.so|passed"
    "unstripped|built.so|lib.so.debug|built.so|failed"
    "link names another file|other-name.so|lib.so.debug|built.so|failed"
    "link's checksum is another file's|stale/shipped.so|lib.so.debug|built.so|failed"
    "code is not the built library's|other-code-shipped.so|lib.so.debug|built.so|failed"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name shipped debug built want <<<"$entry"
    expect_verdict "$name" "$want" check.log "$here/check-stripped.sh" "$shipped" "$debug" "$built"
done
finish "stripped self-test"
