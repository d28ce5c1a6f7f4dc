#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

struct LoadedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// The path JUCE's VST3 hosting wants for this platform, from either the bundle folder
// (Vela-Dyn.vst3) or the library inside it. Linux loads the bundle folder; Windows loads
// the inner Contents/x86_64-win/<name>.vst3 file.
juce::File resolvePluginPath (const juce::File& given);

// Loads the first plug-in class of the module at path. Must run on the message thread.
// On failure the instance is null and error says why.
LoadedPlugin loadVelaDyn (const juce::File& path, double sampleRate, int blockSize, juce::String& error);
