#!/usr/bin/env bash
# Checks the Windows plug-in DLL from the PE file itself: a 64-bit DLL named Vela-Dyn.vst3
# that exports exactly GetPluginFactory, InitDll and ExitDll, imports only Windows' own DLLs,
# and carries exactly our version block and manifest.
# Usage: tests/windows/check-pe.sh DLL [WORK_DIR]    Exit status: 0 all passed, 1 otherwise.
# Needs binutils-mingw-w64-x86-64, icoutils (wrestool), wine64 (its DLL list) and a native g++.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dll=${1:?usage: check-pe.sh DLL [WORK_DIR]}
work=${2:-$(mktemp -d)}
mkdir -p "$work"
objdump=x86_64-w64-mingw32-objdump
wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows

# shellcheck source=../lib/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/checks.sh"

if [ ! -f "$dll" ]; then
    fail "no file at $dll"
    finish pe
    exit 1
fi

headers=$("$objdump" -p "$dll" 2>&1)
expect "64-bit PE file" "pei-x86-64" "$(sed -n 's/.*file format \(.*\)$/\1/p' <<<"$headers" | head -n 1)"
sed -n '/^Characteristics/,/^$/p' <<<"$headers" | grep -qx $'\tDLL' &&
    pass "marked as a DLL" || fail "not marked as a DLL"

# The export table: its module name and the names it lists, nothing else.
expect "export table module name" "Vela-Dyn.vst3" \
    "$(sed -n '/The Export Tables/,/Ordinal Base/ s/^Name[[:space:]]*[0-9a-f]* //p' <<<"$headers")"
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/ s/^[[:space:]]*\[ *[0-9]*\] //p' <<<"$headers" | sort | tr '\n' ' ')
expect "exports" "ExitDll GetPluginFactory InitDll " "$exports"

# Imports: every DLL must be one that Windows itself ships; Wine's list of builtins is the
# reference, less the Visual C++ and DirectX redistributables it also provides.
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] && [ -d "$wine_dlls" ] || fail "no import list, or no Wine DLL list at $wine_dlls"
foreign=()
for name in $imports; do
    if [[ "$name" =~ ^(msvcp|msvcr[0-9]|vcruntime|d3dx|d3dcompiler_4[0-6]|libstdc|libgcc|libwinpthread) ]] ||
        [ ! -f "$wine_dlls/$name" ]; then
        foreign+=("$name")
    fi
done
expect "imports only Windows' own DLLs ($(echo $imports | tr '\n' ' '))" "" "${foreign[*]}"

# Resources: one version block, one manifest, as resource 2 (what a DLL's loader reads).
resources=$(wrestool -l "$dll" 2>&1)
expect "one version resource" "1" "$(grep -c -- '--type=16 ' <<<"$resources")"
expect "one manifest, resource 2" "--name=2" "$(grep -- '--type=24 ' <<<"$resources" | grep -o -- '--name=[^ ]*' | tr '\n' ' ' | sed 's/ $//')"

dumper=$work/version-info-dump
if [ ! -x "$dumper" ] || [ "$here/VersionInfoDump.cpp" -nt "$dumper" ]; then
    c++ -std=c++20 -O1 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion \
        -o "$dumper" "$here/VersionInfoDump.cpp" || fail "could not build the version block reader"
fi
wrestool -x --type=16 --raw "$dll" >"$work/version.bin" 2>/dev/null
if dump=$("$dumper" "$work/version.bin" 2>&1) && diff_out=$(diff -u "$here/expected-version-info.txt" - <<<"$dump"); then
    pass "version block matches expected-version-info.txt"
else
    fail "version block differs from expected-version-info.txt:"
    echo "${diff_out:-$dump}" | sed 's/^/       /'
fi

# The manifest, whitespace folded so that attribute order within a tag is all that matters.
manifest=$(wrestool -x --type=24 --raw "$dll" 2>/dev/null | tr -s ' \t\r\n' ' ')
levels=$(grep -o '<requestedExecutionLevel [^>]*>' <<<"$manifest" | tr '\n' ' ')
expect "manifest execution level" '<requestedExecutionLevel level="asInvoker" uiAccess="false"/> ' "$levels"
controls=$(grep -o '<assemblyIdentity [^>]*name="Microsoft.Windows.Common-Controls"[^>]*>' <<<"$manifest")
grep -q 'version="6.0.0.0"' <<<"$controls" && grep -q 'type="win32"' <<<"$controls" &&
    grep -q 'publicKeyToken="6595b64144ccf1df"' <<<"$controls" &&
    pass "manifest depends on common controls 6.0.0.0" ||
    fail "manifest has no dependency on common controls 6.0.0.0: [$controls]"

finish pe
