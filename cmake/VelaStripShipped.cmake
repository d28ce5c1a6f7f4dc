# Strips the library inside a copy of the bundle and links it to its debug file (see
# VelaPackaging.cmake). Run with cmake -P, or included after setting the variables:
#   VELA_BUNDLE          the built bundle folder
#   VELA_LIBRARY         the plug-in library inside it
#   VELA_SHIPPED_BUNDLE  the copy of the bundle whose library is stripped in place
#   VELA_DEBUG_FILE      the library's symbols and debug information, kept in the build tree
#   VELA_OBJCOPY         objcopy for the library's format
foreach(name VELA_BUNDLE VELA_LIBRARY VELA_SHIPPED_BUNDLE VELA_DEBUG_FILE VELA_OBJCOPY)
    if(NOT ${name})
        message(FATAL_ERROR "VelaStripShipped.cmake: ${name} is not set")
    endif()
endforeach()
if(NOT EXISTS "${VELA_DEBUG_FILE}")
    message(FATAL_ERROR "No debug file ${VELA_DEBUG_FILE}: build the plug-in again")
endif()

file(RELATIVE_PATH vela_library_in_bundle "${VELA_BUNDLE}" "${VELA_LIBRARY}")
set(vela_shipped_library "${VELA_SHIPPED_BUNDLE}/${vela_library_in_bundle}")
get_filename_component(vela_debug_name "${VELA_DEBUG_FILE}" NAME)
message(STATUS "Stripping ${vela_shipped_library} (its symbols: ${VELA_DEBUG_FILE})")
# The debug link holds the debug file's name and a checksum of it; a debugger looks for that
# name beside the library (and in its .debug folder) and takes it only if the checksum fits.
execute_process(
    COMMAND "${VELA_OBJCOPY}" --strip-all "--add-gnu-debuglink=${VELA_DEBUG_FILE}" "${vela_shipped_library}"
    RESULT_VARIABLE vela_strip_result)
if(NOT vela_strip_result EQUAL 0)
    message(FATAL_ERROR "${VELA_OBJCOPY} could not strip ${vela_shipped_library}")
endif()
