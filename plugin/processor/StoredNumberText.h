#pragma once

#include <juce_core/juce_core.h>

// JUCE reads a stored number with its own parser, which sums the exponent's digits into an int
// without a bound: a saved value such as "1e99999999999" overflows it (undefined behaviour, and
// a wrong result where it wraps). The saved-state text is at most a few KiB, so no mantissa can
// bring an exponent of a million or more back into range: such a number is infinite or zero.
// Returns the text unchanged where JUCE reads it safely; otherwise the text JUCE reads as the
// same number without the long exponent ("inf", "-inf" or "0").
juce::String withReadableExponent (const juce::String& storedNumber);
