#pragma once

#include <juce_core/juce_core.h>

// The state fuzz test of vela_host:
//
//   vela_host <bundle> --state-fuzz SECONDS [--seed N] [--iterations N] [--trace]
//
// Loads seeded random component states into the bundle as a host loading a project would (every
// truncation of a sound state first, then the families of StateFuzzCases.h), each after a sound
// state, and checks every one against its expectation, a processed block and a save and reload.
// Stops after SECONDS or N iterations, whichever comes first. Prints the seed; on a failure (a
// wrong result, a hang, an AddressSanitizer report), the case and the blob in hex, and exits 1.
// An UndefinedBehaviorSanitizer report ends the process without that: replaying its seed with
// --trace prints every state before it is loaded, the last one being the culprit.
bool wantsStateFuzz (const juce::StringArray& args);
int runStateFuzz (const juce::StringArray& args);
