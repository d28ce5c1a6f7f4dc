#!/usr/bin/env bash
# Makes sure check-pe.sh rejects what it is there to reject: builds small stand-in DLLs from
# our resource script and manifest, one correct and one per fault, and expects check-pe.sh to
# pass the first and fail each of the others.
# Usage: tests/windows/check-pe-selftest.sh [WORK_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
resources=$(cd "$here/../../plugin/resources" && pwd)
work=${1:-$(mktemp -d)}
mkdir -p "$work"
# shellcheck source=../lib/checks.sh
source "$here/../lib/checks.sh"
cc=x86_64-w64-mingw32-gcc-posix
cxx=x86_64-w64-mingw32-g++-posix
windres=x86_64-w64-mingw32-windres

# The resource script as the build fills it in for version 0.1.0.
sed -e 's/@VELA_RC_FILE_VERSION@/0,1,0,0/' -e 's/@VELA_RC_COMPANY@/Brindle/' \
    -e 's/@VELA_RC_PRODUCT@/Vela-Dyn/' -e 's/@VELA_RC_VERSION_TEXT@/0.1.0/' \
    -e 's|@VELA_RC_MANIFEST@|manifest.xml|' "$resources/VelaDyn.rc.in" >"$work/base.rc"

cat >"$work/exports.c" <<'EOF'
__declspec(dllexport) void* GetPluginFactory(void) { return 0; }
__declspec(dllexport) int InitDll(void) { return 1; }
__declspec(dllexport) int ExitDll(void) { return 1; }
EOF
printf '__declspec(dllexport) int ModuleEntry(void) { return 1; }\n' >"$work/extra-export.c"
printf '#include <string>\nextern "C" __declspec(dllexport) int Touch() { return (int) std::string (40, 1).size(); }\n' \
    >"$work/dynamic-runtime.cpp"

# case name | sed program for the resource script | sed program for the manifest | extra link
cases=(
    "correct|||"
    "file flags set|s/^FILEFLAGS 0x0L/FILEFLAGS 0x1L/||"
    "fixed file version 0.1.0.1|s/^FILEVERSION 0,1,0,0/FILEVERSION 0,1,0,1/||"
    "fixed product version 0.1.0.0|s/^PRODUCTVERSION 0,0,0,0/PRODUCTVERSION 0,1,0,0/||"
    "file type DLL|s/^FILETYPE 0x0L/FILETYPE 0x2L/||"
    "a sixth string|/\"ProductVersion\"/a VALUE \"LegalCopyright\", \"Brindle\"||"
    "empty company|s/\"CompanyName\", \"Brindle\"/\"CompanyName\", \"\"/||"
    "a second string table|s/^ *VALUE \"ProductVersion\".*/&\\nEND\\nBLOCK \"040904B0\"\\nBEGIN\\nVALUE \"CompanyName\", \"Brindle\"/||"
    "Unicode string table|s/\"040904E4\"/\"040904B0\"/||"
    "Unicode translation|s/0x0409, 0x04E4/0x0409, 0x04B0/||"
    "manifest as resource 1|s/^2 24 /1 24 /||"
    "no manifest|/^2 24 /d||"
    "UI access requested||s/uiAccess=\"false\"/uiAccess=\"true\"/|"
    "administrator level||s/\"asInvoker\"/\"requireAdministrator\"/|"
    "common controls 5||s/version=\"6.0.0.0\"/version=\"5.82.0.0\"/|"
    "a fourth export|||extra-export"
    "shared C++ runtime|||dynamic-runtime"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name rc_edit manifest_edit extra <<<"$entry"
    dir=$work/$(tr -c 'a-zA-Z0-9\n' '-' <<<"$name")
    mkdir -p "$dir"
    sed -e "${rc_edit:-}" "$work/base.rc" >"$dir/plugin.rc"
    sed -e "${manifest_edit:-}" "$resources/VelaDyn.manifest" >"$dir/manifest.xml"
    (cd "$dir" && "$windres" -i plugin.rc -o resources.o)
    objects=("$work/exports.c" "$dir/resources.o")
    link=(-static -s)
    compiler=$cc
    case "$extra" in
        extra-export) objects+=("$work/extra-export.c") ;;
        dynamic-runtime) objects+=("$work/dynamic-runtime.cpp"); link=(-s); compiler=$cxx ;;
    esac
    "$compiler" -shared "${link[@]}" -o "$dir/Vela-Dyn.vst3" "${objects[@]}"

    want=failed
    [ "$name" = correct ] && want=passed
    expect_verdict "$name" "$want" "$dir/check.log" "$here/check-pe.sh" "$dir/Vela-Dyn.vst3" "$work"
done
finish "pe self-test"
