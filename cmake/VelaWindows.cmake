# Windows (mingw-w64 cross-build) settings: a plug-in DLL and host that need only Windows'
# own DLLs, our own version block and manifest, the image libraries that Debian's JUCE takes
# from the system, and expat. scripts/windows-build.sh configures a build with all of this.

if(NOT MINGW)
    message(FATAL_ERROR "The Windows build is set up for mingw-w64 (cmake/mingw-w64-x86_64.cmake)")
endif()

if(NOT VELA_WINDOWS_DEPS OR NOT EXISTS "${VELA_WINDOWS_DEPS}/lib/libpng16.a")
    message(FATAL_ERROR "VELA_WINDOWS_DEPS must name the prefix made by scripts/windows-deps.sh "
                        "(got '${VELA_WINDOWS_DEPS}')")
endif()

# The Debian sources that windows-deps.sh built those libraries from, unpacked beside its prefix,
# and the versions it took: the zip's third-party notices are read from them.
get_filename_component(vela_deps_sources "${VELA_WINDOWS_DEPS}/../src" ABSOLUTE)
set(VELA_WINDOWS_DEPS_SOURCES "${vela_deps_sources}" CACHE PATH
    "The sources unpacked by scripts/windows-deps.sh (their licence files go into the zip)")
if(NOT EXISTS "${VELA_WINDOWS_DEPS}/versions.txt" OR NOT IS_DIRECTORY "${VELA_WINDOWS_DEPS_SOURCES}")
    message(FATAL_ERROR "${VELA_WINDOWS_DEPS} has no versions.txt, or ${VELA_WINDOWS_DEPS_SOURCES} "
                        "no unpacked sources: run scripts/windows-deps.sh again")
endif()

# A DAW machine has no mingw runtime: libgcc, libstdc++ and winpthread go into each binary.
add_link_options(-static)
# The plug-in DLL keeps its symbols in the build tree; the zip gets a stripped copy
# (cmake/VelaPackaging.cmake). Our Windows programs are stripped when linked.

# Debian's JUCE has no bundled codecs to build them from, and the plug-in reads no audio files.
add_compile_definitions(JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)

set(VELA_WINDOWS_RESOURCES_DIR "${PROJECT_SOURCE_DIR}/plugin/resources")

function(_vela_windows_static_library name file)
    if(NOT TARGET vela_win_${name})
        add_library(vela_win_${name} STATIC IMPORTED GLOBAL)
        set_target_properties(vela_win_${name} PROPERTIES
            IMPORTED_LOCATION "${file}"
            INTERFACE_INCLUDE_DIRECTORIES "${VELA_WINDOWS_DEPS}/include")
    endif()
endfunction()

_vela_windows_static_library(png "${VELA_WINDOWS_DEPS}/lib/libpng16.a")
_vela_windows_static_library(jpeg "${VELA_WINDOWS_DEPS}/lib/libjpeg.a")
_vela_windows_static_library(z "${VELA_WINDOWS_DEPS}/zlib-static/libz.a")
set_property(TARGET vela_win_png APPEND PROPERTY INTERFACE_LINK_LIBRARIES vela_win_z)

# expat for the saved-state gate, linked statically: find_package(EXPAT) in plugin/ finds these,
# and the imported target made here tells expat.h that there is no DLL.
if(NOT EXISTS "${VELA_WINDOWS_DEPS}/lib/libexpat.a")
    message(FATAL_ERROR "${VELA_WINDOWS_DEPS} has no libexpat.a: run scripts/windows-deps.sh again")
endif()
set(EXPAT_INCLUDE_DIR "${VELA_WINDOWS_DEPS}/include" CACHE PATH "expat headers (static Windows build)" FORCE)
set(EXPAT_LIBRARY "${VELA_WINDOWS_DEPS}/lib/libexpat.a" CACHE FILEPATH "expat library (static Windows build)" FORCE)
add_library(EXPAT::EXPAT STATIC IMPORTED GLOBAL)
set_target_properties(EXPAT::EXPAT PROPERTIES
    IMPORTED_LOCATION "${EXPAT_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${EXPAT_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS XML_STATIC)

# The image libraries for a target that compiles JUCE's graphics module. juce_core links a
# bare "z": the folder that holds only the static zlib comes first on the search path so that
# it can't resolve to zlib1.dll's import library.
function(_vela_windows_link_image_libraries target scope)
    target_link_libraries(${target} ${scope} vela_win_png vela_win_jpeg vela_win_z)
    target_link_directories(${target} BEFORE ${scope} "${VELA_WINDOWS_DEPS}/zlib-static")
endfunction()

# The plug-in: `target` is the shared-code target of juce_add_plugin; its VST3 module gets our
# resource script (JUCE adds its generated one to apps only).
function(vela_configure_windows_plugin target)
    # PUBLIC, so that the items reach the VST3 module that links the shared code.
    _vela_windows_link_image_libraries(${target} PUBLIC)

    if(NOT TARGET ${target}_VST3)
        message(FATAL_ERROR "vela_configure_windows_plugin: ${target} has no VST3 target")
    endif()

    get_target_property(version ${target} JUCE_VERSION)
    get_target_property(company ${target} JUCE_COMPANY_NAME)
    get_target_property(product ${target} JUCE_PRODUCT_NAME)
    if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
        message(FATAL_ERROR "vela_configure_windows_plugin: version '${version}' is not X.Y.Z")
    endif()
    set(VELA_RC_FILE_VERSION "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},0")
    set(VELA_RC_VERSION_TEXT "${version}")
    set(VELA_RC_COMPANY "${company}")
    set(VELA_RC_PRODUCT "${product}")
    set(VELA_RC_MANIFEST "${VELA_WINDOWS_RESOURCES_DIR}/VelaDyn.manifest")

    set(rc_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources/VelaDyn.rc")
    configure_file("${VELA_WINDOWS_RESOURCES_DIR}/VelaDyn.rc.in" "${rc_file}" @ONLY)
    target_sources(${target}_VST3 PRIVATE "${rc_file}")
    set_source_files_properties("${rc_file}" PROPERTIES OBJECT_DEPENDS "${VELA_RC_MANIFEST}")
endfunction()

# A Windows program of ours (the test host): image libraries and the same manifest, which an
# executable carries as resource 1.
function(vela_configure_windows_app target)
    _vela_windows_link_image_libraries(${target} PRIVATE)
    target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-s>)

    set(manifest "${VELA_WINDOWS_RESOURCES_DIR}/VelaDyn.manifest")
    set(rc_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources/app.rc")
    file(CONFIGURE OUTPUT "${rc_file}" CONTENT "1 24 \"${manifest}\"\n")
    target_sources(${target} PRIVATE "${rc_file}")
    set_source_files_properties("${rc_file}" PROPERTIES OBJECT_DEPENDS "${manifest}")
endfunction()

# The name tools/host/CMakeLists.txt calls for our test host.
function(vela_configure_windows_host target)
    vela_configure_windows_app(${target})
endfunction()
