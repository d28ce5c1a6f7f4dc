#!/usr/bin/env bash
# Checks a shipped plug-in library (Linux ELF or Windows DLL): it carries no symbols, its debug
# link names the debug file kept in the build tree with that file's checksum (so a debugger
# takes it), the debug file holds the library's symbols, and its code is the built library's.
# Usage: tests/install/check-stripped.sh SHIPPED_LIBRARY DEBUG_FILE BUILT_LIBRARY [TOOL_PREFIX]
#   TOOL_PREFIX: the binutils prefix for the library's format (x86_64-w64-mingw32- for the DLL).
# Exit status: 0 all passed, 1 otherwise.
set -uo pipefail
shipped=${1:?usage: check-stripped.sh SHIPPED_LIBRARY DEBUG_FILE BUILT_LIBRARY [TOOL_PREFIX]}
debug=${2:?}
built=${3:?}
tools=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=../lib/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/checks.sh"
for file in "$shipped" "$debug" "$built"; do
    [ -f "$file" ] || { echo "FAIL - no file at $file"; exit 1; }
done

symbols=$("${tools}nm" "$shipped" 2>/dev/null | wc -l)
expect "$(basename "$shipped") has no symbol table" 0 "$symbols"

# .gnu_debuglink: the file name, NUL-padded to four bytes, then the CRC-32 of the debug file,
# which is the CRC in a gzip stream's trailer. The CRC goes before the padding is dropped: it
# may hold a zero byte itself.
"${tools}objcopy" --dump-section .gnu_debuglink="$work/link" "$shipped" "$work/copy" >/dev/null 2>&1
if [ -s "$work/link" ]; then
    expect "debug link names the debug file" "$(basename "$debug")" "$(head -c -4 "$work/link" | tr -d '\0')"
    expect "debug link's checksum is the debug file's" "$(gzip -c "$debug" | tail -c 8 | head -c 4 | od -An -tx1 | tr -d ' \n')" \
        "$(tail -c 4 "$work/link" | od -An -tx1 | tr -d ' \n')"
else
    fail "no debug link (.gnu_debuglink) in $shipped"
fi

debug_symbols=$("${tools}nm" -C "$debug" 2>/dev/null)
grep -q 'CompressorEngine::process(' <<<"$debug_symbols" &&
    pass "$(basename "$debug") holds the symbols (CompressorEngine::process among them)" ||
    fail "$debug does not hold the library's symbols"

"${tools}objcopy" --dump-section .text="$work/shipped.text" "$shipped" "$work/copy" 2>/dev/null &&
    "${tools}objcopy" --dump-section .text="$work/built.text" "$built" "$work/copy" 2>/dev/null &&
    cmp -s "$work/shipped.text" "$work/built.text" &&
    pass "its code (.text, $(stat -c %s "$work/built.text") bytes) is the built library's" ||
    fail "its code differs from the built library's $built"

finish stripped
