# How the VST3 bundle reaches users. On Linux, install rules put the bundle folder where hosts
# scan for VST3 plug-ins:
#   cmake --install build                                     /usr/local/lib/vst3/Vela-Dyn.vst3
#   cmake --install build --prefix /usr                       /usr/lib/vst3/Vela-Dyn.vst3
#   cmake --install build --component vst3-user --prefix ~    ~/.vst3/Vela-Dyn.vst3
# (scripts/install.sh builds and runs the last one). For Windows, a zip of the bundle folder
# that the user unpacks into the common VST3 folder.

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
    # The bundle folder as JUCE builds it (the path may hold generator expressions).
    get_target_property(bundle ${target}_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
    set(bundle_name "${product}.vst3")

    if(WIN32)
        set(zip "${CMAKE_BINARY_DIR}/${product}-${version}-windows-x64.zip")
        add_custom_command(OUTPUT "${zip}"
            COMMAND "${CMAKE_COMMAND}" -E rm -f "${zip}"
            COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip -- "${bundle_name}"
            WORKING_DIRECTORY "${bundle}/.."
            DEPENDS ${target}_VST3 "$<TARGET_FILE:${target}_VST3>"
            COMMENT "Packing ${bundle_name} into ${zip}"
            VERBATIM)
        add_custom_target(${target}_zip ALL DEPENDS "${zip}")
        return()
    endif()

    # lib/vst3 rather than CMAKE_INSTALL_LIBDIR: Debian's multiarch library folder
    # (lib/x86_64-linux-gnu) is not where hosts look.
    _vela_install_replacing_bundle("${bundle}" "${bundle_name}" lib/vst3 vst3)
    # Only when asked for by name, with the home folder as the prefix.
    _vela_install_replacing_bundle("${bundle}" "${bundle_name}" .vst3 vst3-user EXCLUDE_FROM_ALL)
endfunction()
