#pragma once

#include "HostParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's component state (the bytes its IComponent::getState writes and setState reads)
// inside the state JUCE's VST3 hosting keeps in a project.

// The component's blob inside a state saved by JUCE's host (empty when it has none).
juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState);

// The component's blob as the plug-in saves it now.
juce::MemoryBlock saveComponentState (juce::AudioPluginInstance& plugin);

// Loads blob as the component's state the way JUCE's host loads a project: IComponent::setState
// with exactly these bytes, then the controller's setComponentState, then every parameter read
// back from the controller.
void loadComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& blob);

// Every parameter's normalised value as the host reads it.
ParameterValues readParameterValues (juce::AudioPluginInstance& plugin);

// Sets every parameter (normalised) through the host, as a user's edits would.
void setParameterValues (juce::AudioPluginInstance& plugin, const ParameterValues& values);
