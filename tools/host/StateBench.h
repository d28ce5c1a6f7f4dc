#pragma once

#include <juce_core/juce_core.h>

// The restore benchmark of vela_host (not a test; build in Release):
//
//   vela_host <bundle> --state-bench [--seed N] [--count N]
//
// Times loading each reproducer and N seeded fuzz states (default 20000) into the bundle the way
// a host loads a project, and prints the slowest restores. The time includes the host's own
// unwrapping of its project data, so it is an upper bound for the plug-in's part.
bool wantsStateBench (const juce::StringArray& args);
int runStateBench (const juce::StringArray& args);
