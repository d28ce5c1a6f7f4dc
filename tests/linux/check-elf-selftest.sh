#!/usr/bin/env bash
# Makes sure check-elf.sh rejects what it is there to reject: links small stand-in plug-in
# libraries, one the way the plug-in is linked (with its exports map) and one per fault, and
# expects check-elf.sh to pass the first and fail each of the others.
# Usage: tests/linux/check-elf-selftest.sh EXPORTS_MAP [WORK_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
map=${1:?usage: check-elf-selftest.sh EXPORTS_MAP [WORK_DIR]}
work=${2:-$(mktemp -d)}
mkdir -p "$work"
# shellcheck source=../lib/checks.sh
source "$here/../lib/checks.sh"

# Entry points, a class with a vtable and typeinfo, a template instance from the standard
# library and a use of operator new: what the real library has, in small.
cat >"$work/plugin.cpp" <<'CPP'
#include <map>
#include <memory>
#include <string>
struct Stage { virtual ~Stage() = default; virtual int run (int x) { return x + 1; } };
std::map<std::string, int> table;
extern "C" void* GetPluginFactory() { auto stage = std::make_unique<Stage>(); table["x"] = stage->run (1); return nullptr; }
extern "C" bool ModuleEntry (void*) { return true; }
extern "C" bool ModuleExit() { return true; }
CPP
printf 'extern "C" int helperEntry() { return 2; }\n' >"$work/extra.cpp"
sed 's/^\( *\)ModuleExit;/&\n\1helperEntry;/' "$map" >"$work/extra.map"
grep -q helperEntry "$work/extra.map" || { echo "could not add an entry to $map"; exit 1; }

# case name | extra source | link options
cases=(
    "correct||-Wl,--version-script=$map"
    "no exports map||"
    "a fourth export|extra.cpp|-Wl,--version-script=$work/extra.map"
    "static C++ runtime||-Wl,--version-script=$map -static-libstdc++"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name extra link <<<"$entry"
    dir=$work/$(tr -c 'a-zA-Z0-9\n' '-' <<<"$name")
    mkdir -p "$dir"
    sources=("$work/plugin.cpp")
    [ -z "$extra" ] || sources+=("$work/$extra")
    # shellcheck disable=SC2086 # link holds several options
    c++ -std=c++20 -O1 -fPIC -shared -o "$dir/Vela-Dyn.so" "${sources[@]}" $link

    want=failed
    [ "$name" = correct ] && want=passed
    expect_verdict "$name" "$want" "$dir/check.log" "$here/check-elf.sh" "$dir/Vela-Dyn.so"
done
finish "elf self-test"
