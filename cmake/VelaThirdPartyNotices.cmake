# Writes THIRD-PARTY-NOTICES.txt for the Windows zip (see VelaPackaging.cmake): for each component
# compiled or statically linked into the DLL, its name, the version built in, and
# its copyright notice and licence, read from the files on the build machine: the sources that
# scripts/windows-deps.sh unpacked, the copyright files of the Debian packages that hold the
# linked archives and JUCE's modules, and the VST3 SDK's licences inside those modules.
# Nothing here restates a licence. Run with cmake -P and these variables:
#   VELA_NOTICES        the file to write (UTF-8, Windows line ends)
#   VELA_PRODUCT        the product and version, for the title
#   VELA_DEPS_VERSIONS  versions.txt of windows-deps.sh (the Debian source versions built)
#   VELA_DEPS_SOURCES   the folder where windows-deps.sh unpacked those sources
#   VELA_JUCE_MODULES   JUCE's modules folder
#   VELA_CXX            the C++ compiler of the build, which finds the runtime archives it links
foreach(name VELA_NOTICES VELA_PRODUCT VELA_DEPS_VERSIONS VELA_DEPS_SOURCES VELA_JUCE_MODULES VELA_CXX)
    if(NOT ${name})
        message(FATAL_ERROR "VelaThirdPartyNotices.cmake: ${name} is not set")
    endif()
endforeach()

# A text file as lines ending in LF, without trailing blank lines.
function(_vela_read_text file out)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "Third-party notices: ${file} is missing")
    endif()
    file(READ "${file}" text)
    string(REPLACE "\r" "" text "${text}")
    string(REGEX REPLACE "[ \t\n]+$" "" text "${text}")
    set(${out} "${text}\n" PARENT_SCOPE)
endfunction()

# The part of `text` from `first` ("": its start) up to `before` (exclusive), failing if
# either is not there.
function(_vela_excerpt text first before what out)
    string(FIND "${text}" "${first}" from)
    if(from LESS 0)
        message(FATAL_ERROR "Third-party notices: [${first}] not found in ${what}")
    endif()
    string(SUBSTRING "${text}" ${from} -1 rest)
    string(FIND "${rest}" "${before}" length)
    if(length LESS 0)
        message(FATAL_ERROR "Third-party notices: [${before}] not found after [${first}] in ${what}")
    endif()
    string(SUBSTRING "${rest}" 0 ${length} part)
    string(REGEX REPLACE "[ \t\n]+$" "" part "${part}")
    set(${out} "${part}\n" PARENT_SCOPE)
endfunction()

# The version of a Debian version without epoch, Debian revision and repack suffix
# (1:2.1.5-2 -> 2.1.5, 1.2.13+dfsg-1 -> 1.2.13).
function(_vela_upstream_version debian_version out)
    string(REGEX REPLACE "^[0-9]+:" "" version "${debian_version}")
    string(REGEX REPLACE "-[^-]*$" "" version "${version}")
    string(REGEX REPLACE "\\+(dfsg|ds)[.0-9]*$" "" version "${version}")
    set(${out} "${version}" PARENT_SCOPE)
endfunction()

# A source that windows-deps.sh built: the Debian version it recorded and its unpacked folder.
function(_vela_built_source package version_out dir_out)
    file(STRINGS "${VELA_DEPS_VERSIONS}" lines REGEX "^${package} ")
    list(LENGTH lines count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "Third-party notices: ${VELA_DEPS_VERSIONS} has ${count} lines for ${package}, not one")
    endif()
    string(REGEX REPLACE "^${package} ([^ ]+).*$" "\\1" debian_version "${lines}")
    file(GLOB dirs LIST_DIRECTORIES true "${VELA_DEPS_SOURCES}/${package}-*")
    set(found "")
    foreach(dir IN LISTS dirs)
        if(IS_DIRECTORY "${dir}")
            list(APPEND found "${dir}")
        endif()
    endforeach()
    list(LENGTH found count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "Third-party notices: ${count} unpacked sources of ${package} in ${VELA_DEPS_SOURCES}, not one")
    endif()
    set(${version_out} "${debian_version}" PARENT_SCOPE)
    set(${dir_out} "${found}" PARENT_SCOPE)
endfunction()

# A Debian copyright file, without the line that names its machine-readable format (a pointer
# to the format's description, not a notice).
function(_vela_read_copyright_file file out)
    _vela_read_text("${file}" text)
    string(REGEX REPLACE "^Format: [^\n]*\n" "" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The Debian package that holds `file`, its version and its copyright file.
function(_vela_owning_package file package_out version_out copyright_out)
    file(REAL_PATH "${file}" path)
    execute_process(COMMAND dpkg-query -S "${path}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed OR NOT owner MATCHES "^([^:, ]+)")
        message(FATAL_ERROR "Third-party notices: no Debian package holds ${path}")
    endif()
    set(package "${CMAKE_MATCH_1}")
    execute_process(COMMAND dpkg-query -W "-f=\${Version}" "${package}" OUTPUT_VARIABLE version
        RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed OR version STREQUAL "")
        message(FATAL_ERROR "Third-party notices: dpkg-query has no version of ${package}")
    endif()
    set(${package_out} "${package}" PARENT_SCOPE)
    set(${version_out} "${version}" PARENT_SCOPE)
    set(${copyright_out} "/usr/share/doc/${package}/copyright" PARENT_SCOPE)
endfunction()

# An archive that the compiler links, by name (libstdc++.a), as a full path.
function(_vela_linked_archive name out)
    execute_process(COMMAND "${VELA_CXX}" "-print-file-name=${name}" OUTPUT_VARIABLE path
        RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(failed OR NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "Third-party notices: ${VELA_CXX} does not find ${name}")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

set(rule "------------------------------------------------------------------------------")
set(index "")
set(sections "")
set(count 0)
# One component: NAME, VERSION, what it is in the plug-in (ROLE), the origin of the version
# (BUILT), and pairs of (where a text comes from, the text).
function(_vela_component name version role built)
    math(EXPR n "${count} + 1")
    set(count ${n} PARENT_SCOPE)
    string(LENGTH "${n}. ${name} ${version}" width)
    set(pad "")
    if(width LESS 34)
        math(EXPR spaces "34 - ${width}")
        string(REPEAT " " ${spaces} pad)
    endif()
    set(index "${index}  ${n}. ${name} ${version}${pad} ${role}\n" PARENT_SCOPE)
    set(body "\n\n${rule}\n${n}. ${name}\n${rule}\nVersion: ${version} (${built})\n")
    set(texts ${ARGN})
    while(texts)
        list(POP_FRONT texts origin variable)
        string(APPEND body "\n[${origin}]\n\n${${variable}}")
    endwhile()
    set(sections "${sections}${body}" PARENT_SCOPE)
endfunction()

# The libraries that windows-deps.sh built from Debian's sources.
_vela_built_source(expat expat_debian expat_dir)
_vela_upstream_version("${expat_debian}" expat_version)
_vela_read_text("${expat_dir}/COPYING" expat_copying)
_vela_component(expat "${expat_version}" "XML parser (checks saved state)"
    "built from Debian's source package expat ${expat_debian}"
    "COPYING, from its source" expat_copying)

_vela_built_source(libpng1.6 png_debian png_dir)
_vela_upstream_version("${png_debian}" png_version)
_vela_read_text("${png_dir}/LICENSE" png_license)
_vela_component(libpng "${png_version}" "PNG images (JUCE's graphics)"
    "built from Debian's source package libpng1.6 ${png_debian}"
    "LICENSE, from its source" png_license)

_vela_built_source(libjpeg-turbo jpeg_debian jpeg_dir)
_vela_upstream_version("${jpeg_debian}" jpeg_version)
_vela_read_text("${jpeg_dir}/LICENSE.md" jpeg_license)
# README.ijg up to the end of its LEGAL ISSUES: the rest is documentation (references,
# archive sites, plans), not terms.
_vela_read_text("${jpeg_dir}/README.ijg" jpeg_readme)
_vela_excerpt("${jpeg_readme}" "" "\nREFERENCES\n" "${jpeg_dir}/README.ijg" jpeg_ijg)
_vela_component(libjpeg-turbo "${jpeg_version}" "JPEG images (JUCE's graphics)"
    "built from Debian's source package libjpeg-turbo ${jpeg_debian}"
    "LICENSE.md, from its source" jpeg_license
    "README.ijg, from its source, up to the end of its LEGAL ISSUES" jpeg_ijg)

# The archives of the cross toolchain that go into the DLL, from the packages that hold them.
_vela_linked_archive(libz.a zlib_archive)
_vela_owning_package("${zlib_archive}" zlib_package zlib_debian zlib_copyright_file)
_vela_upstream_version("${zlib_debian}" zlib_version)
_vela_read_copyright_file("${zlib_copyright_file}" zlib_copyright)
_vela_component(zlib "${zlib_version}" "compression (libpng, JUCE)"
    "Debian package ${zlib_package} ${zlib_debian}"
    "the copyright file of the Debian package ${zlib_package}" zlib_copyright)

_vela_linked_archive(libwinpthread.a mingw_archive)
_vela_owning_package("${mingw_archive}" mingw_package mingw_debian mingw_copyright_file)
_vela_upstream_version("${mingw_debian}" mingw_version)
_vela_read_copyright_file("${mingw_copyright_file}" mingw_copyright)
_vela_component("mingw-w64 runtime" "${mingw_version}" "C runtime and winpthreads"
    "Debian package ${mingw_package} ${mingw_debian}"
    "the copyright file of the Debian package ${mingw_package}" mingw_copyright)

# GCC's copyright file covers every language's compiler and library; what is linked in is
# libgcc and libstdc++, under the GPL with the GCC Runtime Library Exception.
_vela_linked_archive(libstdc++.a gcc_archive)
_vela_owning_package("${gcc_archive}" gcc_package gcc_debian gcc_copyright_file)
_vela_upstream_version("${gcc_debian}" gcc_version)
_vela_read_copyright_file("${gcc_copyright_file}" gcc_copyright)
_vela_excerpt("${gcc_copyright}" "GCC is Copyright (C)" "The libbacktrace library" "${gcc_copyright_file}" gcc_statement)
_vela_excerpt("${gcc_copyright}" "GCC RUNTIME LIBRARY EXCEPTION" "\nlibquadmath/" "${gcc_copyright_file}" gcc_exception)
_vela_component("GCC runtime libraries" "${gcc_version}" "libgcc and libstdc++"
    "Debian package ${gcc_package} ${gcc_debian}"
    "the copyright file of the Debian package ${gcc_package}: GCC and its runtime libraries" gcc_statement
    "the copyright file of the Debian package ${gcc_package}: the runtime library exception" gcc_exception)

# JUCE and the VST3 SDK inside its modules are compiled into the plug-in.
_vela_owning_package("${VELA_JUCE_MODULES}/juce_core/juce_core.cpp" juce_package juce_debian juce_copyright_file)
_vela_upstream_version("${juce_debian}" juce_version)
_vela_read_copyright_file("${juce_copyright_file}" juce_copyright)
_vela_component(JUCE "${juce_version}" "plug-in and user-interface framework"
    "Debian package ${juce_package} ${juce_debian}"
    "the copyright file of the Debian package ${juce_package}" juce_copyright)

set(sdk "${VELA_JUCE_MODULES}/juce_audio_processors/format_types/VST3_SDK")
file(STRINGS "${sdk}/pluginterfaces/vst/vsttypes.h" sdk_version_line REGEX "define[ \t]+kVstVersionString")
if(NOT sdk_version_line MATCHES "\"VST ([0-9.]+)\"")
    message(FATAL_ERROR "Third-party notices: no kVstVersionString in ${sdk}/pluginterfaces/vst/vsttypes.h")
endif()
set(sdk_version "${CMAKE_MATCH_1}")
# The SDK's own licence, then those of its folders that JUCE compiles from (identical ones once).
set(sdk_texts "")
set(sdk_seen "")
foreach(folder . base pluginterfaces public.sdk)
    _vela_read_text("${sdk}/${folder}/LICENSE.txt" text)
    string(SHA256 digest "${text}")
    list(FIND sdk_seen "${digest}" at)
    if(folder STREQUAL ".")
        set(where "LICENSE.txt of the SDK")
    else()
        set(where "${folder}/LICENSE.txt")
    endif()
    if(at LESS 0)
        list(APPEND sdk_seen "${digest}")
        list(LENGTH sdk_seen n)
        set(sdk_origin_${n} "${where}")
        set(sdk_text_${n} "${text}")
    else()
        math(EXPR n "${at} + 1")
        set(sdk_origin_${n} "${sdk_origin_${n}}, ${where}")
    endif()
endforeach()
list(LENGTH sdk_seen sdk_count)
foreach(n RANGE 1 ${sdk_count})
    list(APPEND sdk_texts "${sdk_origin_${n}}" sdk_text_${n})
endforeach()
_vela_component("VST 3 SDK" "${sdk_version}" "VST3 interfaces (in JUCE's modules)"
    "part of JUCE's modules, Debian package ${juce_package} ${juce_debian}" ${sdk_texts})

string(LENGTH "Third-party software in ${VELA_PRODUCT} for Windows" title_length)
string(REPEAT "=" ${title_length} title_rule)
set(notices "Third-party software in ${VELA_PRODUCT} for Windows
${title_rule}

The plug-in library in this zip, Vela-Dyn.vst3\\Contents\\x86_64-win\\Vela-Dyn.vst3,
has the software below compiled or statically linked into it. For each one, this
file gives the version built in and its copyright notice and licence, as its
source or its Debian package states them. Vela-Dyn itself is under the GNU General
Public License version 3 (the file LICENSE).

This software is based in part on the work of the Independent JPEG Group.

${index}${sections}")
string(REPLACE "\n" "\r\n" notices "${notices}")
file(WRITE "${VELA_NOTICES}" "${notices}")
