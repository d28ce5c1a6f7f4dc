#pragma once

#include "ComponentState.h"

#include <vector>

// What may happen to the parameters when a host loads a component state blob.
enum class StateOutcome
{
    refused,           // every value stays bit-identical
    accepted,          // each value as its entry below allows
    refusedOrAccepted, // either of the two, as a whole
    unknown,           // refused, or only parameters whose ID the bytes spell out may change
};

// For an accepted blob, per parameter: the normalised values it may take, and whether it may
// also keep the value it had.
struct AllowedValue
{
    bool mayKeep = true;
    std::vector<float> values;
};

struct StateExpectation
{
    StateOutcome outcome = StateOutcome::unknown;
    std::array<AllowedValue, numHostParameters> parameters{};

    static StateExpectation refused() { return {StateOutcome::refused, {}}; }
    static StateExpectation unknown() { return {StateOutcome::unknown, {}}; }
    // Accepted, naming nothing yet: every parameter keeps its value until set below.
    static StateExpectation accepted() { return {StateOutcome::accepted, {}}; }

    // The blob names the parameter with this (normalised) value.
    StateExpectation& sets (int index, float value);
    // The blob names it with a value that may or may not be read as this one.
    StateExpectation& maySet (int index, float value);
    // Every one of the nine takes its value from values (Bypass as given separately).
    StateExpectation& setsAll (const ParameterValues& values, bool withBypass);
};

// Empty when the values after loading blob are what the expectation allows, given the values
// before; otherwise what is wrong. Always required: every value finite, in [0, 1], and 0 or 1
// for the switches and Bypass.
juce::String judgeRestore (const juce::MemoryBlock& blob, const StateExpectation& expectation,
                           const ParameterValues& before, const ParameterValues& after);

juce::String describeValues (const ParameterValues& values);
