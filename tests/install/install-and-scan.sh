#!/usr/bin/env bash
# Installs the plug-in as a user does, into ~/.vst3 of a throwaway home folder, and checks:
# the installed bundle is the built one, file for file, but for its library, which is stripped
# and linked to the build's debug file (check-stripped.sh) and still exports only the three
# entry points (../linux/check-elf.sh); our host finds it by scanning the
# default VST3 folders, loads it from there and processes audio; installing again replaces
# the old bundle whole (stale files, a link in its place); the system-wide install goes to
# <prefix>/lib/vst3 and honours DESTDIR.
# Usage: install-and-scan.sh CMAKE BUILD_DIR HOST BUILT_BUNDLE DEBUG_FILE WORK_DIR
#   DEBUG_FILE: the build's debug file of the library, or "unstripped" for a build whose install
#   keeps the symbols (a sanitizer build): its installed library is then the built one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmake=$1 build=$2 host=$3 built=$4 debug_file=$5 work=$6
library_in_bundle=Contents/x86_64-linux/Vela-Dyn.so
fail() { echo "FAIL - $*"; exit 1; }
ok() { echo "ok   - $*"; }

rm -rf "$work"
mkdir -p "$work/home"
# JUCE expands ~ from HOME: the scan sees this folder's .vst3 and the system folders only.
export HOME=$work/home
installed=$HOME/.vst3/Vela-Dyn.vst3

run_install() {
    "$cmake" --install "$build" "$@" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install $*"; }
}
install_for_user() { run_install --component vst3-user --prefix "$HOME"; }

# The bundle at $1 is a real folder with exactly the built bundle's files and contents, but
# for the library, which is the built one stripped (or the built one, in an unstripped build).
expect_built_bundle() {
    [ -d "$1" ] && [ ! -L "$1" ] || fail "$1 is not a folder"
    if [ "$debug_file" = unstripped ]; then
        diff -r --no-dereference "$built" "$1" >"$work/diff.log" 2>&1 || { cat "$work/diff.log"; fail "$1 differs from the built bundle ($2)"; }
        ok "$1 holds the built bundle, file for file, symbols kept ($2)"
        return
    fi
    diff -r --no-dereference -x Vela-Dyn.so "$built" "$1" >"$work/diff.log" 2>&1 &&
        [ -f "$1/$library_in_bundle" ] || { cat "$work/diff.log"; fail "$1 differs from the built bundle ($2)"; }
    bash "$here/check-stripped.sh" "$1/$library_in_bundle" "$debug_file" "$built/$library_in_bundle" >"$work/stripped.log" 2>&1 ||
        { cat "$work/stripped.log"; fail "the installed library is not the built one stripped ($2)"; }
    ok "$1 holds the built bundle, file for file, its library stripped and linked to $(basename "$debug_file") ($2)"
}

echo "Install into ~/.vst3"
install_for_user
library=$installed/Contents/x86_64-linux/Vela-Dyn.so
[ -f "$library" ] && [ "$(head -c 4 "$library" | od -An -c | tr -d ' ')" = '177ELF' ] ||
    fail "no ELF library at $library"
ok "Contents/x86_64-linux/Vela-Dyn.so is there: $(cd "$installed" && find . -type f | sort | tr '\n' ' ')"
expect_built_bundle "$installed" "first install"
[ "$debug_file" = unstripped ] || sed "s/^/    /" "$work/stripped.log"
bash "$here/../linux/check-elf.sh" "$library" >"$work/elf.log" 2>&1 || { cat "$work/elf.log"; fail "the installed library's ELF check"; }
ok "the installed library still exports only the three entry points and imports the C++ runtime"

echo "Found by scanning"
"$host" --scan >"$work/scan.log" 2>&1 || { cat "$work/scan.log"; fail "vela_host --scan exited non-zero"; }
grep -qxF "  $installed" "$work/scan.log" || { cat "$work/scan.log"; fail "the scan did not list $installed"; }
grep -qxF "Loading Vela-Dyn from $installed" "$work/scan.log" || { cat "$work/scan.log"; fail "not loaded from $installed"; }
bursts=$(grep -cE '^  -?[0-9.]+ dBFS +-?[0-9.]+ ' "$work/scan.log" || true)
[ "$bursts" -eq 3 ] || { cat "$work/scan.log"; fail "expected the levels of 3 rendered bursts, got $bursts"; }
ok "--scan lists and loads $installed and renders the three bursts"
"$host" --scan --check >"$work/scan-check.log" 2>&1 || { cat "$work/scan-check.log"; fail "vela_host --scan --check failed"; }
grep -qxF "Loading Vela-Dyn from $installed" "$work/scan-check.log" || { cat "$work/scan-check.log"; fail "--check did not load $installed"; }
ok "--scan --check passes on the installed bundle (compression, parameters, saved state)"

echo "Installing again replaces the bundle whole"
mkdir -p "$installed/Contents/Resources" "$installed/Contents/x86_64-linux/old"
echo stale >"$installed/Contents/Resources/moduleinfo.json"
echo stale >"$installed/Contents/x86_64-linux/old/helper.so"
echo stale >"$installed/Contents/x86_64-linux/Vela-Dyn.so"
install_for_user
expect_built_bundle "$installed" "over stale files"

# A developer's link to another folder: the link goes, the folder it pointed to stays.
mkdir -p "$work/elsewhere/Vela-Dyn.vst3"
echo mine >"$work/elsewhere/Vela-Dyn.vst3/keep.txt"
rm -rf "$installed"
ln -s "$work/elsewhere/Vela-Dyn.vst3" "$installed"
install_for_user
expect_built_bundle "$installed" "over a link"
[ "$(cat "$work/elsewhere/Vela-Dyn.vst3/keep.txt")" = mine ] || fail "the linked folder was changed"
ok "the folder the link pointed to is untouched"

echo "System-wide install"
run_install --prefix "$work/usr"
expect_built_bundle "$work/usr/lib/vst3/Vela-Dyn.vst3" "--prefix"
extra=$(cd "$work/usr" && find . -mindepth 1 ! -path './lib' ! -path './lib/vst3' ! -path './lib/vst3/Vela-Dyn.vst3*')
[ -z "$extra" ] || fail "a full install also wrote: $extra"
ok "a full install writes nothing besides lib/vst3/Vela-Dyn.vst3"
mkdir -p "$work/stage/usr/lib/vst3/Vela-Dyn.vst3"
echo stale >"$work/stage/usr/lib/vst3/Vela-Dyn.vst3/stale.txt"
DESTDIR=$work/stage run_install --prefix /usr
expect_built_bundle "$work/stage/usr/lib/vst3/Vela-Dyn.vst3" "DESTDIR, over a stale file"

echo "Not found"
if [ -e /usr/lib/vst3/Vela-Dyn.vst3 ] || [ -e /usr/local/lib/vst3/Vela-Dyn.vst3 ]; then
    echo "skip - a system-wide Vela-Dyn is installed on this machine"
else
    rm -rf "$installed"
    if "$host" --scan >"$work/missing.log" 2>&1; then
        cat "$work/missing.log"
        fail "--scan succeeded with no Vela-Dyn installed"
    fi
    grep -q "found no Vela-Dyn" "$work/missing.log" || { cat "$work/missing.log"; fail "no reason given"; }
    ok "--scan exits non-zero when no folder holds Vela-Dyn"
fi
