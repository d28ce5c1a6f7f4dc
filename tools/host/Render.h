#pragma once

#include "TestSignal.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// One "--set name=value" from the command line; the value is in the parameter's own units
// ("6" dB, "0.5", "off") and the plug-in itself turns it into a normalised value.
struct ParameterSetting
{
    juce::String name;
    juce::String value;
};

// The parameter a user means by name: its display name or Vela-Dyn's parameter ID, in any case.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

// Applies the settings; on an unknown name or a value the plug-in cannot read, returns false
// and says why in error.
bool applySettings (juce::AudioPluginInstance& plugin, const std::vector<ParameterSetting>& settings,
                    juce::String& error);

// Runs the whole signal through the plug-in in blocks, as a host's audio callback would.
juce::AudioBuffer<float> renderThrough (juce::AudioPluginInstance& plugin,
                                        const juce::AudioBuffer<float>& input, double sampleRate,
                                        int blockSize);

struct BurstResult
{
    Burst burst;
    Levels input;
    Levels output;
};

std::vector<BurstResult> measureBursts (const TestSignal& signal, const juce::AudioBuffer<float>& output);
