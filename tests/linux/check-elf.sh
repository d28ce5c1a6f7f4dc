#!/usr/bin/env bash
# Checks the Linux plug-in library as a host's loader sees it: a 64-bit x86-64 shared object
# whose dynamic symbol table defines exactly GetPluginFactory, ModuleEntry and ModuleExit, and
# that takes the C++ runtime (operator new and delete among it) from the process, so that a
# host's own operator new is the one the plug-in calls.
# Usage: tests/linux/check-elf.sh LIBRARY    Exit status: 0 all passed, 1 otherwise.
set -uo pipefail
library=${1:?usage: check-elf.sh LIBRARY}

# shellcheck source=../lib/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/checks.sh"

if [ ! -f "$library" ]; then
    fail "no file at $library"
    finish elf
    exit 1
fi

header=$(readelf -h "$library" 2>&1)
expect "64-bit ELF shared object for x86-64" "ELF64 DYN X86-64" \
    "$(awk -F: '/Class:/ { c = $2 } /Type:/ { t = $2 } /Machine:/ { m = $2 }
        END { gsub(/ /, "", c); split(t, tt, " "); sub(/.*Advanced Micro Devices /, "", m); print c, tt[1], m }' <<<"$header")"

# Every symbol the library defines for other modules to bind to, whatever its kind or binding
# (functions, data, typeinfo, vtables, weak template instances, unique globals).
exports=$(nm -D --defined-only "$library" 2>&1 | awk 'NF >= 3 { sub(/@.*/, "", $3); print $3 }' | sort -u)
if [ "$(echo $exports)" = "GetPluginFactory ModuleEntry ModuleExit" ]; then
    pass "exports GetPluginFactory, ModuleEntry and ModuleExit, nothing else"
else
    fail "exports $(wc -l <<<"$exports") symbols, not only GetPluginFactory, ModuleEntry and ModuleExit; the first:"
    head -n 20 <<<"$exports" | c++filt | sed 's/^/       /'
fi

imports=$(nm -D --undefined-only "$library" 2>&1 | awk '{ sub(/@.*/, "", $2); print $2 }' | sort -u)
grep -qx '_Znwm' <<<"$imports" && grep -q '^_ZdlPv' <<<"$imports" &&
    pass "operator new and delete are imports" ||
    fail "operator new or delete is not imported (a C++ runtime linked in?)"
needed=$(readelf -d "$library" 2>&1 | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
grep -qx 'libstdc++.so.6' <<<"$needed" && pass "needs libstdc++.so.6" ||
    fail "does not need libstdc++.so.6: [$(echo $needed)]"

finish elf
