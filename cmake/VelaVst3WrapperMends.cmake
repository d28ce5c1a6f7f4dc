# The plug-in's VST3 module compiles JUCE 7.0.5's VST3 wrapper with mends of ours
# (cmake/VelaJuceMends.cmake): the wrapper itself, and juce_VST3Common.h, which only the wrapper
# includes in the plug-in. The mends call helpers of ours in plugin/wrapper where they need more
# than a line. The test host compiles JUCE's hosting code only and stays on the originals.

include(${CMAKE_CURRENT_LIST_DIR}/VelaJuceMends.cmake)

# Makes the VST3 module of the plug-in `target` (made by juce_add_plugin) compile the mended wrapper.
function(vela_use_mended_vst3_wrapper target)
    get_target_property(modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client "${modules}/juce_audio_plugin_client")
    set(entry "${client}/juce_audio_plugin_client_VST3.cpp")

    # The copies keep the modules' folder layout, so the wrapper copy's relative include finds the
    # mended juce_VST3Common.h; its "../utility/..." headers are found through the original folder.
    set(copy_root "${CMAKE_CURRENT_BINARY_DIR}/mended-juce")
    vela_mend_juce_file("${modules}" juce_audio_processors format_types/juce_VST3Common.h "${copy_root}")
    vela_mend_juce_file("${modules}" juce_audio_plugin_client VST3/juce_VST3_Wrapper.cpp "${copy_root}")
    configure_file("${entry}" "${copy_root}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp" COPYONLY)

    # juce_add_plugin's VST3 module takes the wrapper from this interface library's sources.
    get_target_property(client_vst3 juce::juce_audio_plugin_client_VST3 ALIASED_TARGET)
    get_target_property(sources ${client_vst3} INTERFACE_SOURCES)
    list(FIND sources "${entry}" index)
    if(index EQUAL -1)
        message(FATAL_ERROR "${client_vst3} does not compile ${entry}; the mended VST3 wrapper cannot take its place")
    endif()
    list(REMOVE_AT sources ${index})
    list(INSERT sources ${index} "${copy_root}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
    set_property(TARGET ${client_vst3} PROPERTY INTERFACE_SOURCES "${sources}")
    set_source_files_properties("${copy_root}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp"
        TARGET_DIRECTORY ${target}_VST3
        PROPERTIES COMPILE_OPTIONS "-iquote;${client}/VST3")
endfunction()
