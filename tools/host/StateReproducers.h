#pragma once

#include <juce_core/juce_core.h>

#include <vector>

struct CheckLine
{
    bool ok = false;
    juce::String what;
};

// The component states and the over-long block that once crashed, hung or corrupted the plug-in
// through JUCE's wrapper or parser, each run through the bundle as a host loading a project
// meets it, next to the sound states they came from. One line per case.
std::vector<CheckLine> checkStateReproducers (const juce::File& bundle);
