#pragma once

#include "StateOracle.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A state the plug-in saved itself, with the values it loads back.
struct SoundState
{
    juce::MemoryBlock blob;
    ParameterValues values{};
};

// Gives the plug-in random values (the switches and Bypass on or off) through the host, saves
// its state and loads it back to learn the values it holds.
SoundState makeSoundState (juce::AudioPluginInstance& plugin, juce::Random& random);

// One trial on a prepared plug-in, as a host loading a project would meet it: loads `before`
// (and checks its values), then blob; judges the values against the expectation; processes a
// block (longer than prepared when longBlock) and checks that the output is finite; saves the
// state and checks that reloading it gives the same values. Empty, or what went wrong.
juce::String tryState (juce::AudioPluginInstance& plugin, const SoundState& before,
                       const juce::MemoryBlock& blob, const StateExpectation& expectation,
                       bool longBlock = false);

// The block size trials prepare the plug-in for.
inline constexpr int trialBlockSize = 512;
