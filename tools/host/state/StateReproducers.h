#pragma once

#include "StateTrial.h"

#include <juce_core/juce_core.h>

#include <vector>

// A component state blob with what loading it must do.
struct NamedState
{
    const char* what;
    juce::MemoryBlock blob;
    StateExpectation expectation;
};

// The states that once crashed, hung or corrupted the plug-in, built around the sound state
// (which has the wrapper's trailer), next to that state itself with and without its trailer.
std::vector<NamedState> makeStateReproducers (const SoundState& sound);

#include <functional>

// Receives the result of one case as soon as it is known.
using CheckReport = std::function<void (bool ok, const juce::String& what)>;

// A block longer than prepared, then the component states that once crashed, hung or corrupted
// the plug-in through JUCE's wrapper or parser, each run through the bundle as a host loading a
// project meets it, next to the sound states they came from. One report per case.
void checkStateReproducers (const juce::File& bundle, const CheckReport& report);
