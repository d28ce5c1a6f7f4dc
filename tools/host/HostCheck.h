#pragma once

#include <juce_core/juce_core.h>

// Loads the bundle as a host would and verifies what a DAW relies on: identity, the
// parameters, the accepted bus layouts, that loud audio gets compressed, and that a state
// saved by one instance restores into another, that damaged and hostile states are refused or
// handled, and that a block longer than prepared is processed. Returns the process exit code.
int runCheck (const juce::File& bundle);
