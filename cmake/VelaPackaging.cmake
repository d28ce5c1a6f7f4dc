# How the VST3 bundle reaches users. On Linux, install rules put the bundle folder where hosts
# scan for VST3 plug-ins:
#   cmake --install build                                     /usr/local/lib/vst3/Vela-Dyn.vst3
#   cmake --install build --prefix /usr                       /usr/lib/vst3/Vela-Dyn.vst3
#   cmake --install build --component vst3-user --prefix ~    ~/.vst3/Vela-Dyn.vst3
# (scripts/install.sh builds and runs the last one). For Windows, a zip of the bundle folder
# that the user moves into the common VST3 folder, with the licence, a read-me and the notices
# of the third-party software built into the DLL.
#
# What users get is stripped: the installed library and the DLL in the zip carry no symbols.
# Each build of the library leaves its symbols (and debug information, where the build has
# any) in <build>/debug/<library>.debug, which the shipped library names in its debug link,
# so that a crash in it can still be read. The bundle in the build tree, which the tests load,
# keeps its symbols, and a sanitizer build installs its bundle as it is.
if(VELA_SANITIZE)
    set(VELA_STRIP_SHIPPED OFF)
else()
    set(VELA_STRIP_SHIPPED ON)
endif()
if(VELA_STRIP_SHIPPED AND NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "No objcopy found (CMAKE_OBJCOPY): it strips the shipped library")
endif()
set(VELA_STRIP_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/VelaStripShipped.cmake")
set(VELA_NOTICES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/VelaThirdPartyNotices.cmake")

# The source this build comes from, for the Windows read-me: the git commit at configure time
# (windows-build.sh configures on every run), and a note on it for the line below.
function(_vela_source_commit text_var note_var)
    set(commit "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" rev-parse --verify HEAD
            OUTPUT_VARIABLE commit RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(failed)
            set(commit "")
        endif()
    endif()
    if(commit STREQUAL "")
        set(${text_var} "a source tree whose git commit was not recorded" PARENT_SCOPE)
        set(${note_var} "(git, or the repository, was not there when this build was configured)" PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" status --porcelain --untracked-files=no
        OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(${text_var} "git commit ${commit}" PARENT_SCOPE)
    if(changes STREQUAL "")
        set(${note_var} "(as committed, without local changes)" PARENT_SCOPE)
    else()
        set(${note_var} "(with local changes that are not in that commit)" PARENT_SCOPE)
    endif()
endfunction()

# After each link of the library: its symbols into the debug file.
function(_vela_keep_debug_file library_target debug_file)
    get_filename_component(debug_dir "${debug_file}" DIRECTORY)
    add_custom_command(TARGET ${library_target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${debug_dir}"
        COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "$<TARGET_FILE:${library_target}>" "${debug_file}"
        COMMENT "Keeping the symbols of $<TARGET_FILE_NAME:${library_target}> in ${debug_file}"
        VERBATIM)
endfunction()

# Removes an installed bundle before the new one is copied in: install(DIRECTORY) only adds
# and overwrites, so files that an older bundle had would survive inside the new one. Only
# the bundle folder itself goes, and a link in its place is removed as a link, so whatever
# it points to stays.
function(_vela_install_replacing_bundle bundle bundle_name destination component)
    install(CODE "
        set(old_bundle \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${bundle_name}\")
        if(IS_SYMLINK \"\${old_bundle}\" OR EXISTS \"\${old_bundle}\")
            message(STATUS \"Removing the installed bundle: \${old_bundle}\")
            if(IS_DIRECTORY \"\${old_bundle}\" AND NOT IS_SYMLINK \"\${old_bundle}\")
                file(REMOVE_RECURSE \"\${old_bundle}\")
            else()
                file(REMOVE \"\${old_bundle}\")
            endif()
        endif()"
        COMPONENT ${component} ${ARGN})
    install(DIRECTORY "${bundle}" DESTINATION "${destination}" USE_SOURCE_PERMISSIONS
        COMPONENT ${component} ${ARGN})
endfunction()

# `target` is the shared-code target of juce_add_plugin.
function(vela_package_vst3 target)
    get_target_property(product ${target} JUCE_PRODUCT_NAME)
    get_target_property(version ${target} JUCE_VERSION)
    get_target_property(company ${target} JUCE_COMPANY_NAME)
    # The bundle folder as JUCE builds it (the path may hold generator expressions).
    get_target_property(bundle ${target}_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
    set(bundle_name "${product}.vst3")
    set(library "$<TARGET_FILE:${target}_VST3>")
    set(debug_file "${CMAKE_BINARY_DIR}/debug/$<TARGET_FILE_NAME:${target}_VST3>.debug")
    if(VELA_STRIP_SHIPPED)
        _vela_keep_debug_file(${target}_VST3 "${debug_file}")
        # For the tests of what is shipped.
        set_target_properties(${target}_VST3 PROPERTIES VELA_DEBUG_FILE "${debug_file}")
    endif()

    if(WIN32)
        # The zip's tree: the bundle folder (its DLL stripped), LICENSE, README.txt and
        # THIRD-PARTY-NOTICES.txt.
        set(zip "${CMAKE_BINARY_DIR}/${product}-${version}-windows-x64.zip")
        set(package_dir "${CMAKE_BINARY_DIR}/package")
        set(readme "${CMAKE_CURRENT_BINARY_DIR}/${target}_package/README.txt")
        set(notices "${CMAKE_CURRENT_BINARY_DIR}/${target}_package/THIRD-PARTY-NOTICES.txt")
        set(VELA_VERSION "${version}")
        set(VELA_COMPANY "${company}")
        _vela_source_commit(VELA_SOURCE_COMMIT_TEXT VELA_SOURCE_COMMIT_NOTE)
        set(VELA_README_TITLE "${product} ${version} for Windows (64-bit VST3)")
        string(LENGTH "${VELA_README_TITLE}" title_length)
        string(REPEAT "=" ${title_length} VELA_README_RULE)
        # Windows line ends, for any text editor there.
        configure_file("${PROJECT_SOURCE_DIR}/plugin/resources/windows-readme.txt.in" "${readme}"
            @ONLY NEWLINE_STYLE CRLF)
        # Read on every build, since it comes from installed packages as well as from the
        # deps' sources; the zip is packed again only when the text changes.
        add_custom_target(${target}_notices
            COMMAND "${CMAKE_COMMAND}" "-DVELA_NOTICES=${notices}.new" "-DVELA_PRODUCT=${product} ${version}"
                "-DVELA_DEPS_VERSIONS=${VELA_WINDOWS_DEPS}/versions.txt"
                "-DVELA_DEPS_SOURCES=${VELA_WINDOWS_DEPS_SOURCES}" "-DVELA_JUCE_MODULES=${JUCE_MODULES_DIR}"
                "-DVELA_CXX=${CMAKE_CXX_COMPILER}" -P "${VELA_NOTICES_SCRIPT}"
            COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${notices}.new" "${notices}"
            BYPRODUCTS "${notices}.new" "${notices}"
            COMMENT "Reading the third-party notices into ${notices}"
            VERBATIM)
        add_custom_command(OUTPUT "${zip}"
            COMMAND "${CMAKE_COMMAND}" -E rm -rf "${zip}" "${package_dir}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${package_dir}"
            COMMAND "${CMAKE_COMMAND}" -E copy_directory "${bundle}" "${package_dir}/${bundle_name}"
            COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/LICENSE" "${readme}" "${notices}" "${package_dir}"
            COMMAND "${CMAKE_COMMAND}" "-DVELA_BUNDLE=${bundle}" "-DVELA_LIBRARY=${library}"
                "-DVELA_SHIPPED_BUNDLE=${package_dir}/${bundle_name}" "-DVELA_DEBUG_FILE=${debug_file}"
                "-DVELA_OBJCOPY=${CMAKE_OBJCOPY}" -P "${VELA_STRIP_SCRIPT}"
            COMMAND "${CMAKE_COMMAND}" -E chdir "${package_dir}"
                "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip -- "${bundle_name}" LICENSE README.txt
                THIRD-PARTY-NOTICES.txt
            DEPENDS ${target}_VST3 "${library}" "${PROJECT_SOURCE_DIR}/LICENSE" "${readme}" "${VELA_STRIP_SCRIPT}"
                ${target}_notices "${notices}"
            COMMENT "Packing ${bundle_name}, LICENSE, README.txt and THIRD-PARTY-NOTICES.txt into ${zip}"
            VERBATIM)
        add_custom_target(${target}_zip ALL DEPENDS "${zip}")
        return()
    endif()

    # lib/vst3 rather than CMAKE_INSTALL_LIBDIR: Debian's multiarch library folder
    # (lib/x86_64-linux-gnu) is not where hosts look.
    _vela_install_shipped_bundle(lib/vst3 vst3)
    # Only when asked for by name, with the home folder as the prefix.
    _vela_install_shipped_bundle(.vst3 vst3-user EXCLUDE_FROM_ALL)
endfunction()

# The bundle into <prefix>/destination, replacing an installed one, its library then stripped
# in place. Uses the variables of vela_package_vst3.
macro(_vela_install_shipped_bundle destination component)
    _vela_install_replacing_bundle("${bundle}" "${bundle_name}" ${destination} ${component} ${ARGN})
    if(VELA_STRIP_SHIPPED)
        install(CODE "
            set(VELA_BUNDLE \"${bundle}\")
            set(VELA_LIBRARY \"${library}\")
            set(VELA_SHIPPED_BUNDLE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${bundle_name}\")
            set(VELA_DEBUG_FILE \"${debug_file}\")
            set(VELA_OBJCOPY \"${CMAKE_OBJCOPY}\")
            include(\"${VELA_STRIP_SCRIPT}\")"
            COMPONENT ${component} ${ARGN})
    endif()
endmacro()
