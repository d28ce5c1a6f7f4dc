# The plug-in's VST3 module compiles JUCE 7.0.5's VST3 wrapper with a few lines of our own. The
# project holds no copy of JUCE's files: at configure time the wrapper source is copied from the
# JUCE modules into the build tree, each edit below is applied to the copy, and the plug-in's
# VST3 target compiles the copy in place of the original. Each edit names the exact text it
# expects; when JUCE's version or that text differs, configuring stops here, because the edits
# would no longer mean what they say. The test host compiles JUCE's hosting code only and stays
# on the original.

set(VELA_WRAPPER_JUCE_VERSION 7.0.5)

# Replaces the one occurrence of `expected` in the variable named by `content_var` with
# `replacement`; stops the configure when the text is missing or occurs more than once.
function(_vela_wrapper_edit content_var reason expected replacement)
    string(FIND "${${content_var}}" "${expected}" first)
    string(FIND "${${content_var}}" "${expected}" last REVERSE)
    if(first EQUAL -1)
        message(FATAL_ERROR "VST3 wrapper edit \"${reason}\": the text it expects is not in JUCE's "
                            "wrapper any more:\n${expected}")
    endif()
    if(NOT first EQUAL last)
        message(FATAL_ERROR "VST3 wrapper edit \"${reason}\": the text it expects occurs more than once:\n${expected}")
    endif()
    string(REPLACE "${expected}" "${replacement}" edited "${${content_var}}")
    set(${content_var} "${edited}" PARENT_SCOPE)
endfunction()

# Makes the VST3 module of the plug-in `target` (made by juce_add_plugin) compile the edited wrapper.
function(vela_use_mended_vst3_wrapper target)
    if(NOT JUCE_VERSION VERSION_EQUAL VELA_WRAPPER_JUCE_VERSION)
        message(FATAL_ERROR "The VST3 wrapper edits are made for JUCE ${VELA_WRAPPER_JUCE_VERSION}; "
                            "this is JUCE ${JUCE_VERSION}")
    endif()

    get_target_property(modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client "${modules}/juce_audio_plugin_client")
    set(entry "${client}/juce_audio_plugin_client_VST3.cpp")
    set(wrapper "${client}/VST3/juce_VST3_Wrapper.cpp")
    file(READ "${client}/juce_audio_plugin_client.h" module_header)
    if(NOT module_header MATCHES "\n  version: +${VELA_WRAPPER_JUCE_VERSION}\n")
        message(FATAL_ERROR "The VST3 wrapper edits are made for JUCE ${VELA_WRAPPER_JUCE_VERSION}; "
                            "${client} declares another version")
    endif()

    # (CMake reads the file with plain line feeds; the edits' texts are written with them too.)
    file(READ "${wrapper}" source)

    _vela_wrapper_edit(source "includes" [==[
#include <juce_audio_processors/format_types/juce_VST3Common.h>
]==] [==[
#include <juce_audio_processors/format_types/juce_VST3Common.h>
#include "wrapper/BlockChunks.h"        // Vela-Dyn: runs host blocks longer than prepared in chunks
#include "wrapper/PrivateDataTrailer.h" // Vela-Dyn: bounded checks of the wrapper's state trailer
]==])

    _vela_wrapper_edit(source "trailer size check" [==[
            String magic (CharPointer_UTF8 (buffer + size - jucePrivDataIdentifierSize),
                          CharPointer_UTF8 (buffer + size));
]==] [==[
            // Vela-Dyn: the marker is compared as bytes (decoding arbitrary end bytes as UTF-8 reads past them), and a size field that does not fit the bytes there means no trailer.
            const String magic (VelaWrapper::hasFittingPrivateTrailer (buffer, (size_t) size) ? kJucePrivateDataIdentifier : "");
]==])

    _vela_wrapper_edit(source "bounded trailer reader" [==[
                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
                setBypassed (static_cast<bool> (privateData.getProperty ("Bypass", var (false))));
]==] [==[
                // Vela-Dyn: only the small tree this wrapper writes is read, by a bounded reader (no recursion, loop or allocation driven by the bytes); anything else leaves the bypass as it is.
                if (const auto bypass = VelaWrapper::readPrivateBypass (data, sizeInBytes))
                    setBypassed (*bypass);
]==])

    _vela_wrapper_edit(source "prepared length" [==[
        bufferMapper.prepare (bufferSize);
]==] [==[
        bufferMapper.prepare (bufferSize);
        velaPreparedSamples = bufferSize; // Vela-Dyn: the longest block the mapper's buffers now hold
]==])

    _vela_wrapper_edit(source "chunks" [==[
            if      (processSetup.symbolicSampleSize == Vst::kSample32) processAudio<float>  (data);
]==] [==[
            // Vela-Dyn: a block longer than the prepared buffers runs in chunks of the prepared length instead of overrunning them.
            if (data.numSamples < 0 || data.numSamples > velaPreparedSamples)
            {
                const auto processChunk = [this] (Vst::ProcessData& chunk) { if (processSetup.symbolicSampleSize == Vst::kSample64) processAudio<double> (chunk); else processAudio<float> (chunk); };
                if (! velaChunks.run (data, velaPreparedSamples, processSetup.symbolicSampleSize == Vst::kSample64, processChunk))
                    return kResultFalse;
            }
            else
            if      (processSetup.symbolicSampleSize == Vst::kSample32) processAudio<float>  (data);
]==])

    _vela_wrapper_edit(source "members" [==[
    ClientBufferMapper bufferMapper;
]==] [==[
    ClientBufferMapper bufferMapper;
    int velaPreparedSamples = 0;          // Vela-Dyn: the length bufferMapper was last prepared for
    VelaWrapper::BlockChunks velaChunks;  // Vela-Dyn: pointer tables for the chunks of a longer block
]==])

    # The copy keeps the module's folder layout, so its own relative includes find the copy; the
    # wrapper's "../utility/..." headers are found through the original folder.
    set(copy_root "${CMAKE_CURRENT_BINARY_DIR}/mended-juce/juce_audio_plugin_client")
    file(WRITE "${copy_root}/VST3/juce_VST3_Wrapper.cpp.new" "${source}")
    file(COPY_FILE "${copy_root}/VST3/juce_VST3_Wrapper.cpp.new" "${copy_root}/VST3/juce_VST3_Wrapper.cpp"
         ONLY_IF_DIFFERENT)
    file(REMOVE "${copy_root}/VST3/juce_VST3_Wrapper.cpp.new")
    configure_file("${entry}" "${copy_root}/juce_audio_plugin_client_VST3.cpp" COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${wrapper}")

    # juce_add_plugin's VST3 module takes the wrapper from this interface library's sources.
    get_target_property(client_vst3 juce::juce_audio_plugin_client_VST3 ALIASED_TARGET)
    get_target_property(sources ${client_vst3} INTERFACE_SOURCES)
    list(FIND sources "${entry}" index)
    if(index EQUAL -1)
        message(FATAL_ERROR "${client_vst3} does not compile ${entry}; the VST3 wrapper edits cannot take its place")
    endif()
    list(REMOVE_AT sources ${index})
    list(INSERT sources ${index} "${copy_root}/juce_audio_plugin_client_VST3.cpp")
    set_property(TARGET ${client_vst3} PROPERTY INTERFACE_SOURCES "${sources}")
    set_source_files_properties("${copy_root}/juce_audio_plugin_client_VST3.cpp"
        TARGET_DIRECTORY ${target}_VST3
        PROPERTIES COMPILE_OPTIONS "-iquote;${client}/VST3")
endfunction()
