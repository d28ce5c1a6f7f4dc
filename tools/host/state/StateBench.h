#pragma once

#include <juce_core/juce_core.h>

// The restore benchmark of vela_host (not a test; build in Release):
//
//   vela_host <bundle> --state-bench [--seed N] [--count N]
//
// Times loading each reproducer and N seeded fuzz states (default 20000) into the bundle, twice:
// IComponent::setState alone (the plug-in's restore), and the host's whole project load around
// it (which adds the host's own unwrapping of its project data). Prints the slowest of each.
bool wantsStateBench (const juce::StringArray& args);
int runStateBench (const juce::StringArray& args);
