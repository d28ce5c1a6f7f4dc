#pragma once

#include "StateTrial.h"

#include <juce_core/juce_core.h>

// The blobs of the state fuzz test, each with what loading it must do, in families: random
// bytes, truncations and byte flips of a sound state, XML the plug-in must accept (any root,
// unknown and duplicated IDs, CDATA, comments, character references, values out of range or
// missing), XML it must refuse (duplicate attributes, broken UTF-8, undefined entities, deep
// nesting, malformed text), non-numbers, thousands of children, document types, hostile
// length fields and hostile wrapper trailers.
struct FuzzCase
{
    const char* family;
    juce::MemoryBlock blob;
    StateExpectation expectation;
};

// The base state cut to length bytes.
FuzzCase truncatedState (const SoundState& base, size_t length);

// One case of a family picked at random, built around base (a sound state with its trailer).
FuzzCase randomFuzzCase (juce::Random& random, const SoundState& base);
