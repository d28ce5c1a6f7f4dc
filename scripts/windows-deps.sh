#!/usr/bin/env bash
# Builds the Windows (x86_64, static) libraries that the plug-in links: the image libraries
# that Debian's JUCE expects from the system instead of bundling them (libpng and
# libjpeg-turbo from Debian's own source packages, zlib from Debian's mingw-w64 package) and
# expat, the XML parser that checks saved state, from Debian's source package.
# Needs the packages of `scripts/install-deps.sh windows`; adds deb-src entries beside apt's
# deb entries if there are none.
# Usage: scripts/windows-deps.sh [DEPS_DIR]   (default: build-win-deps)
# The prefix to hand to CMake as VELA_WINDOWS_DEPS is DEPS_DIR/prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=$(mkdir -p "${1:-$root/build-win-deps}" && cd "${1:-$root/build-win-deps}" && pwd)
prefix=$deps/prefix
toolchain=$root/cmake/mingw-w64-x86_64.cmake
sysroot=/usr/x86_64-w64-mingw32
jobs=$(nproc)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

packages=(libpng1.6 libjpeg-turbo expat)
stamp=$prefix/.built
want="packages: ${packages[*]}; toolchain: $(x86_64-w64-mingw32-gcc-posix -dumpfullversion); $(sha1sum "$0" | cut -c1-12)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    exit 0
fi

[ -f "$sysroot/lib/libz.a" ] || { echo "missing $sysroot/lib/libz.a (libz-mingw-w64-dev)" >&2; exit 1; }

# apt-get source needs deb-src entries. Without any, add a deb-src twin of each of the
# machine's own deb entries (same URIs, suites, components and keys), in the form it came in:
# deb822 stanzas from *.sources files, one-line entries from sources.list and *.list files.
has_deb_src() { apt-get indextargets --no-release-info --format '$(TARGET_OF)' | grep -qx deb-src; }
deb822_twins() {
    awk '
        function flush() {
            if (n && is_deb && enabled) {
                print "Types: deb-src"
                for (i = 1; i <= n; i++) print kept[i]
                print ""
            }
            n = 0; is_deb = 0; enabled = 1
        }
        BEGIN { enabled = 1 }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        { field = tolower($0); sub(/:.*/, "", field) }
        field == "types" { if ($0 ~ /[: \t]deb([ \t]|$)/) is_deb = 1; next }
        field == "enabled" && tolower($0) ~ /:[ \t]*no[ \t]*$/ { enabled = 0 }
        { kept[++n] = $0 }
        END { flush() }
    ' "$1"
}
if ! has_deb_src; then
    eval "$(apt-config shell source_list Dir::Etc::sourcelist/f source_parts Dir::Etc::sourceparts/d)"
    stanzas=$(for f in "$source_parts"/*.sources; do [ ! -f "$f" ] || deb822_twins "$f"; done)
    lines=$(for f in "$source_list" "$source_parts"/*.list; do
        [ ! -f "$f" ] || sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f"
    done)
    [ -n "$stanzas$lines" ] || { echo "apt has no deb entries to add deb-src entries beside" >&2; exit 1; }
    echo "Adding deb-src entries beside apt's deb entries (${source_parts}vela-deb-src.*)"
    [ -z "$stanzas" ] || printf '%s\n' "$stanzas" | "${sudo_cmd[@]}" tee "${source_parts}vela-deb-src.sources" >/dev/null
    [ -z "$lines" ] || printf '%s\n' "$lines" | "${sudo_cmd[@]}" tee "${source_parts}vela-deb-src.list" >/dev/null
    has_deb_src || { echo "apt does not read the deb-src entries written to ${source_parts}" >&2; exit 1; }
    "$root/scripts/apt-get-waiting.sh" update -qq
fi

rm -rf "$deps/src" "$deps/obj" "$prefix"
mkdir -p "$deps/src" "$deps/obj" "$prefix"
src_dir() { find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n 1; }
# The newest source of each package that can be fetched: a mirror may list a source whose
# files it doesn't carry (seen with a security archive); the next older one is then taken,
# and said so in one line, since that older source lacks the newer one's fixes. apt's own
# lines go to a log. Each source taken is recorded in $versions, which windows-build.sh shows.
versions=$deps/src/versions.txt
fetch_sources() {
    local package version newest log reason
    for package in "${packages[@]}"; do
        [ -z "$(src_dir "$package")" ] || continue
        newest=
        reason=
        for version in $(apt-cache madison "$package" | awk -F' *[|] *' '$3 ~ /Sources$/ { print $2 }' | sort -Vr); do
            newest=${newest:-$version}
            log=$deps/src/fetch-$package-${version//[:~]/_}.log
            if (cd "$deps/src" && apt-get source -qq "$package=$version") >"$log" 2>&1 && [ -n "$(src_dir "$package")" ]; then
                if [ "$version" = "$newest" ]; then
                    echo "Source of $package: $version, the newest listed"
                    echo "$package $version" >>"$versions"
                else
                    echo "Source of $package: took $version instead of the newest listed, $newest, because $reason; the Windows build lacks the changes of $newest"
                    echo "$package $version (not the newest listed, $newest: $reason)" >>"$versions"
                fi
                break
            fi
            if grep -q '404' "$log"; then
                reason="the archive lists $version but does not serve its files (404 Not Found)"
            else
                reason="apt-get source $package=$version failed: $(grep '^E: ' "$log" | tail -n 1 | cut -c4-)"
            fi
        done
        if [ -n "$newest" ] && [ -z "$(src_dir "$package")" ]; then
            echo "Source of $package: none of the listed versions could be fetched (last: $reason; logs: $deps/src/fetch-$package-*.log)" >&2
        fi
    done
}
fetch_sources
# A deb-src line whose index was never downloaded finds nothing: update once and retry.
if [ -z "$(src_dir libpng1.6)" ] || [ -z "$(src_dir libjpeg-turbo)" ] || [ -z "$(src_dir expat)" ]; then
    "$root/scripts/apt-get-waiting.sh" update -qq
    fetch_sources
fi
jpeg_src=$(src_dir libjpeg-turbo)
png_src=$(src_dir libpng1.6)
expat_src=$(src_dir expat)
[ -n "$jpeg_src" ] && [ -n "$png_src" ] && [ -n "$expat_src" ] || { echo "apt-get source did not unpack ${packages[*]}" >&2; exit 1; }

# Runs a build step into LOG, showing the log's end if the step fails.
logged() {
    local log=$1
    shift
    "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "failed: $* (log: $log)" >&2; exit 1; }
}

common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON)

# No nasm here, so no SIMD; JUCE needs the decoder and encoder only.
logged "$deps/obj/jpeg.log" cmake -S "$jpeg_src" -B "$deps/obj/jpeg" "${common[@]}" -Wno-dev \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
logged "$deps/obj/jpeg.log" cmake --build "$deps/obj/jpeg" --parallel "$jobs" --target install

# JUCE includes jpeglib.h with JPEG_INTERNALS, which pulls in jpegint.h.
cp "$jpeg_src/jpegint.h" "$prefix/include/"
# JUCE includes jpeglib.h inside its own namespace after windows.h: the Windows jconfig.h
# then skips the boolean typedef (rpcndr.h has a global one) and JUCE can't find it in its
# namespace. Same type (unsigned char) as the library was compiled with.
sed -i 's|^#ifndef __RPCNDR_H__ .*$|#if 1 /* always: see windows-deps.sh */|' "$prefix/include/jconfig.h"
grep -q '^#if 1 /\* always' "$prefix/include/jconfig.h" || { echo "jconfig.h: boolean guard not found" >&2; exit 1; }

logged "$deps/obj/png.log" cmake -S "$png_src" -B "$deps/obj/png" "${common[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include" -Dld-version-script=OFF
logged "$deps/obj/png.log" cmake --build "$deps/obj/png" --parallel "$jobs" --target install

# The library alone (the source package keeps it in expat/); Windows' rand_s seeds its hash.
# Debian builds expat with autotools, which define XML_DTD as 1; its security patches test
# `XML_DTD == 1`, which the CMake header's bare define breaks.
sed -i 's|^#cmakedefine XML_DTD$|#cmakedefine XML_DTD 1|' "$expat_src/expat/expat_config.h.cmake"
grep -q '^#cmakedefine XML_DTD 1$' "$expat_src/expat/expat_config.h.cmake" || { echo "expat_config.h.cmake: XML_DTD define not found" >&2; exit 1; }
logged "$deps/obj/expat.log" cmake -S "$expat_src/expat" -B "$deps/obj/expat" "${common[@]}" \
    -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
logged "$deps/obj/expat.log" cmake --build "$deps/obj/expat" --parallel "$jobs" --target install

# Debian's JUCE links a bare "z": a folder holding only the static zlib, first on the link
# path, makes that resolve to libz.a rather than the sysroot's import library for zlib1.dll.
mkdir -p "$prefix/zlib-static"
cp "$sysroot/lib/libz.a" "$prefix/zlib-static/"

for f in lib/libpng16.a lib/libjpeg.a lib/libexpat.a include/png.h include/jpeglib.h include/jpegint.h include/expat.h zlib-static/libz.a; do
    [ -f "$prefix/$f" ] || { echo "missing $prefix/$f" >&2; exit 1; }
done
cp "$versions" "$prefix/versions.txt"
echo "$want" >"$stamp"
echo "Windows libraries in $prefix"
