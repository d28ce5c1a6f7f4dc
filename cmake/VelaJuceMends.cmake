# Mends: lines of our own in a few of JUCE's files. The project holds no copy of JUCE's files: at
# configure time each mended file is copied from the JUCE modules into the build tree with its
# mends applied, and the plug-in compiles the copy. The mends of one JUCE file are listed in
# cmake/juce-mends/<file name>.cmake, one vela_mend() each. A mend names the exact text it
# replaces; when JUCE's version or that text differs, configuring stops, because the mends would
# no longer mean what they say.

set(VELA_MENDED_JUCE_VERSION 7.0.5)

# Replaces the one occurrence of `expected` in the file being mended (the variable `mended_source`
# of vela_mend_juce_file, which includes the list) with `replacement`. Every replacement gives its
# reason in a `// Vela-Dyn:` comment, so that the copy says why it differs from JUCE's file.
function(vela_mend reason expected replacement)
    set(where "${mended_file}, mend \"${reason}\"")
    string(FIND "${mended_source}" "${expected}" first)
    string(FIND "${mended_source}" "${expected}" last REVERSE)
    if(first EQUAL -1)
        message(FATAL_ERROR "${where}: the text it expects is not in JUCE's file any more:\n${expected}")
    endif()
    if(NOT first EQUAL last)
        message(FATAL_ERROR "${where}: the text it expects occurs more than once:\n${expected}")
    endif()
    string(FIND "${replacement}" "// Vela-Dyn: " reason_at)
    if(reason_at EQUAL -1)
        message(FATAL_ERROR "${where}: the replacement gives no \"// Vela-Dyn: \" reason")
    endif()
    string(REPLACE "${expected}" "${replacement}" edited "${mended_source}")
    set(mended_source "${edited}" PARENT_SCOPE)
endfunction()

# Writes `copy_root`/`module`/`relative`: the file of that path in the JUCE modules folder
# `modules`, with the mends of cmake/juce-mends/<file name>.cmake applied.
function(vela_mend_juce_file modules module relative copy_root)
    if(NOT JUCE_VERSION VERSION_EQUAL VELA_MENDED_JUCE_VERSION)
        message(FATAL_ERROR "The mends of JUCE's files are made for JUCE ${VELA_MENDED_JUCE_VERSION}; "
                            "this is JUCE ${JUCE_VERSION}")
    endif()
    file(READ "${modules}/${module}/${module}.h" module_header)
    if(NOT module_header MATCHES "\n  version: +${VELA_MENDED_JUCE_VERSION}\n")
        message(FATAL_ERROR "The mends of JUCE's files are made for JUCE ${VELA_MENDED_JUCE_VERSION}; "
                            "${modules}/${module} declares another version")
    endif()

    get_filename_component(name "${relative}" NAME)
    set(list "${PROJECT_SOURCE_DIR}/cmake/juce-mends/${name}.cmake")
    set(original "${modules}/${module}/${relative}")
    set(mended_file "${module}/${relative}")
    # (CMake reads the file with plain line feeds; the mends' texts are written with them too.)
    file(READ "${original}" mended_source)
    include("${list}")

    set(copy "${copy_root}/${module}/${relative}")
    file(WRITE "${copy}.new" "${mended_source}")
    file(COPY_FILE "${copy}.new" "${copy}" ONLY_IF_DIFFERENT)
    file(REMOVE "${copy}.new")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}" "${list}")
endfunction()
