#!/usr/bin/env bash
# Checks a Windows cross-build (scripts/windows-build.sh): the bundle layout, the zip for users
# (its tree: the bundle, with its DLL stripped and linked to the build's debug file, LICENSE,
# README.txt and THIRD-PARTY-NOTICES.txt, which names each component built in), the zip's DLL from its PE file (tests/windows/check-pe.sh, after its self-test),
# then our Windows host under Wine on the bundle from the zip moved into Wine's common VST3
# folder, as a user installs it: found by scanning, load, identity, parameters, compression,
# saved state, and an editor snapshot.
# Usage: scripts/windows-check.sh [BUILD_DIR]   (default: build-win)   Non-zero exit on failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=$(cd "${1:-build-win}" && pwd)
bundle=$build/plugin/VelaDyn_artefacts/Release/VST3/Vela-Dyn.vst3
dll=$bundle/Contents/x86_64-win/Vela-Dyn.vst3
host=$build/tools/host/vela_host_artefacts/Release/vela_host.exe
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
step() { printf '\n---- %s\n' "$*"; }
seconds() { echo $(($(date +%s) - $1)); }

step "Bundle layout"
[ -f "$dll" ] || { echo "FAIL - no plug-in library at $dll"; exit 1; }
extra=$(cd "$bundle" && find . -mindepth 1 ! -path ./Contents ! -path ./Contents/x86_64-win ! -path ./Contents/x86_64-win/Vela-Dyn.vst3)
[ -z "$extra" ] || { echo "FAIL - unexpected files in the bundle: $extra"; exit 1; }
echo "ok   - Vela-Dyn.vst3/Contents/x86_64-win/Vela-Dyn.vst3 ($(stat -c %s "$dll") bytes), nothing else"

step "Package"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/Vela-Dyn-$version-windows-x64.zip
[ -f "$zip" ] || { echo "FAIL - no package at $zip"; exit 1; }
unpacked=$build/package-unpacked
rm -rf "$unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
top=$(cd "$unpacked" && find . -mindepth 1 -maxdepth 1 | sort | tr '\n' ' ')
[ "$top" = "./LICENSE ./README.txt ./THIRD-PARTY-NOTICES.txt ./Vela-Dyn.vst3 " ] ||
    { echo "FAIL - the zip's top level is [$top], not the folder Vela-Dyn.vst3, LICENSE, README.txt and THIRD-PARTY-NOTICES.txt"; exit 1; }
shipped=$unpacked/Vela-Dyn.vst3
shipped_dll=$shipped/Contents/x86_64-win/Vela-Dyn.vst3
[ "$(cd "$bundle" && find . | sort)" = "$(cd "$shipped" && find . | sort)" ] ||
    { echo "FAIL - the zip's Vela-Dyn.vst3 holds other files than the built bundle"; exit 1; }
# The DLL is compared below, stripped; the bundle folder itself is not an excluded entry.
diff -r -x Vela-Dyn.vst3 "$bundle" "$shipped" || { echo "FAIL - the zip's Vela-Dyn.vst3 differs from the built bundle"; exit 1; }
echo "ok   - $zip ($(stat -c %s "$zip") bytes): Vela-Dyn.vst3 (the built bundle's files), LICENSE, README.txt, THIRD-PARTY-NOTICES.txt"
cmp -s "$root/LICENSE" "$unpacked/LICENSE" || { echo "FAIL - the zip's LICENSE is not the repository's"; exit 1; }
echo "ok   - LICENSE is the repository's"

readme=$unpacked/README.txt
readme_fail() { echo "FAIL - README.txt: $*"; sed 's/^/       /' "$readme" | tr -d '\r'; exit 1; }
! LC_ALL=C grep -q '[^[:print:][:space:]]' "$readme" || readme_fail "holds characters that are not plain ASCII"
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] || readme_fail "not every line ends in CR LF"
text=$(tr -d '\r' <"$readme")
for wanted in "Vela-Dyn $version for Windows" "Version:     $version" 'C:\Program Files\Common Files\VST3\Vela-Dyn.vst3' \
    "GNU General Public License version 3" "The source code of this version (version $version," \
    "THIRD-PARTY-NOTICES.txt  the libraries built into the plug-in"; do
    grep -qF -- "$wanted" <<<"$text" || readme_fail "does not say [$wanted]"
done
for section in Install Update Remove "Licence and source code"; do
    grep -qx -- "$section" <<<"$text" || readme_fail "has no section $section"
done
! grep -qiE 'https?:|www\.|ftp:' <<<"$text" || readme_fail "names a web address"
commit=$(sed -n 's/^Built from: *git commit \([0-9a-f]\{40\}\)$/\1/p' <<<"$text")
if [ -n "$commit" ]; then
    if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
        git -C "$root" cat-file -e "$commit^{commit}" 2>/dev/null || readme_fail "names commit $commit, which this repository does not have"
    fi
    echo "ok   - README.txt: plain text, names version $version and git commit $commit, install, update, remove, licence and source"
else
    grep -q 'whose git commit was not recorded' <<<"$text" || readme_fail "names neither a git commit nor that none was recorded"
    echo "ok   - README.txt: plain text, names version $version (no git commit recorded), install, update, remove, licence and source"
fi

# Each component built into the DLL: a section of its own with its version, and in it a line of
# its own notice. The libraries built from Debian's sources name the versions windows-deps.sh
# recorded.
notices=$unpacked/THIRD-PARTY-NOTICES.txt
notices_fail() { echo "FAIL - THIRD-PARTY-NOTICES.txt: $*"; exit 1; }
iconv -f UTF-8 -t UTF-8 "$notices" >/dev/null 2>&1 || notices_fail "is not UTF-8 text"
[ "$(grep -c $'\r$' "$notices")" = "$(wc -l <"$notices")" ] || notices_fail "not every line ends in CR LF"
notices_text=$(tr -d '\r' <"$notices")
grep -qx "Third-party software in Vela-Dyn $version for Windows" <<<"$notices_text" || notices_fail "has no title naming version $version"
grep -qx "This software is based in part on the work of the Independent JPEG Group." <<<"$notices_text" ||
    notices_fail "does not say that it is based in part on the work of the Independent JPEG Group"
# The section of a component: from its heading, between two rules, to the next heading.
notices_section() {
    awk -v name="$1" '
        previous ~ /^-+$/ && length(previous) >= 40 && /^[0-9]+\. / { inside = (substr($0, index($0, " ") + 1) == name) }
        inside { print }
        { previous = $0 }
    ' <<<"$notices_text"
}
deps_versions=$(sed -n 's/^VELA_WINDOWS_DEPS:[A-Z]*=//p' "$build/CMakeCache.txt")/versions.txt
[ -f "$deps_versions" ] || notices_fail "no versions.txt of the deps at $deps_versions"
while IFS='|' read -r component source_package phrase; do
    section=$(notices_section "$component")
    [ -n "$section" ] || notices_fail "has no section $component"
    grep -qE "^Version: [0-9][^ ]* \(" <<<"$section" || notices_fail "the section $component names no version"
    grep -qF -- "$phrase" <<<"$section" || notices_fail "the section $component does not hold [$phrase]"
    if [ -n "$source_package" ]; then
        built=$(awk -v p="$source_package" '$1 == p { print $2 }' "$deps_versions")
        [ -n "$built" ] || notices_fail "$deps_versions has no version of $source_package"
        grep -qF "source package $source_package $built)" <<<"$section" ||
            notices_fail "the section $component does not name $source_package $built, the version built"
    fi
done <<'COMPONENTS'
expat|expat|Expat maintainers
libpng|libpng1.6|PNG Reference Library License
libjpeg-turbo|libjpeg-turbo|this software is based in part on the work of
zlib||Jean-loup Gailly and Mark Adler
mingw-w64 runtime||the mingw-w64 project
GCC runtime libraries||GCC RUNTIME LIBRARY EXCEPTION
JUCE||Raw Material Software
VST 3 SDK||Steinberg Media Technologies GmbH
COMPONENTS
echo "ok   - THIRD-PARTY-NOTICES.txt: UTF-8 with CR LF, the version and notice of expat, libpng, libjpeg-turbo, zlib, the mingw-w64 runtime, the GCC runtime libraries, JUCE and the VST 3 SDK"

step "The zip's DLL: stripped, with its debug link"
tests/install/check-stripped.sh "$shipped_dll" "$build/debug/Vela-Dyn.vst3.debug" "$dll" x86_64-w64-mingw32-

step "PE checks of the zip's DLL"
tests/windows/check-pe-selftest.sh "$build/pe-selftest"
tests/windows/check-pe.sh "$shipped_dll" "$build/pe-check"

[ -x "$wine" ] || { echo "FAIL - no Wine loader at $wine (package wine64)"; exit 1; }
if [ ! -f "$host" ]; then
    echo "FAIL - no Windows host at $host"
    exit 1
fi

# Wine paths: drive Z: is the Linux root.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export VELA_WINE=$wine VELA_WINESERVER=$wineserver VELA_HOST=$host VELA_UNPACKED=$shipped
# Where the README tells users to unpack the zip; the host's scan looks there.
export VELA_PLUGIN='C:\Program Files\Common Files\VST3\Vela-Dyn.vst3'
# The editor snapshot, where the host has that mode (its usage text is in the program).
snapshot=$build/editor-windows.png
rm -f "$snapshot"
export VELA_SNAPSHOT=
if grep -aq -- '--snapshot out.png' "$host"; then
    VELA_SNAPSHOT=$(winpath "$snapshot")
fi

# Everything that touches Wine runs inside one virtual display: JUCE opens windows, and Wine's
# first start sets up the prefix (about 15 s; kept in the build folder for the next run).
step "Windows host under Wine"
started=$(date +%s)
set +e
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -u
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        timeout 300 "$VELA_WINE" wineboot --init >/dev/null 2>&1 || { echo "FAIL - wineboot could not set up $WINEPREFIX"; exit 1; }
        "$VELA_WINESERVER" -w
    fi
    common_vst3="$WINEPREFIX/drive_c/Program Files/Common Files/VST3"
    mkdir -p "$common_vst3" && rm -rf "$common_vst3/Vela-Dyn.vst3" && cp -r "$VELA_UNPACKED" "$common_vst3/" ||
        { echo "FAIL - could not install the unpacked bundle into $common_vst3"; exit 1; }
    # A hung program must not hold CI: each run gets a few minutes at most.
    timeout 300 "$VELA_WINE" "$VELA_HOST" --scan --check
    status=$?
    if [ -n "$VELA_SNAPSHOT" ]; then
        echo
        echo "Editor snapshot"
        timeout 300 "$VELA_WINE" "$VELA_HOST" "$VELA_PLUGIN" --snapshot "$VELA_SNAPSHOT" || status=1
    fi
    "$VELA_WINESERVER" -k 2>/dev/null
    exit $status
' 2>&1 | tr -d '\r' | tee "$build/wine-run.log"
status=${PIPESTATUS[0]}
set -e
echo "(Wine run: $(seconds "$started") s)"
[ "$status" -eq 0 ] || { echo "FAIL - the Windows host's check failed under Wine (exit $status)"; exit 1; }
grep -qiF "Loading Vela-Dyn from $VELA_PLUGIN\\" "$build/wine-run.log" ||
    { echo "FAIL - the scan did not load Vela-Dyn from $VELA_PLUGIN"; exit 1; }
echo "ok   - the scan found and loaded Vela-Dyn in $VELA_PLUGIN"

if [ -z "$VELA_SNAPSHOT" ]; then
    echo "(this host has no editor snapshot mode yet: editor not checked)"
    exit 0
fi
# PNG header: width and height are the big-endian words at bytes 16 and 20.
size=$(od -An -tu1 -j16 -N8 "$snapshot" 2>/dev/null |
    awk '{ printf "%d x %d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }')
if [ "$size" != "920 x 420" ]; then
    echo "FAIL - the editor snapshot is [$size], not 920 x 420"
    exit 1
fi
echo "ok   - editor snapshot $snapshot is 920 x 420"
