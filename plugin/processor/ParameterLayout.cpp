/*
 * Declares the plugin's parameters with their IDs, display names, ranges and defaults, and packs
 * them into the layout for the JUCE value tree state. Small helpers build the ranges and parameter
 * objects, and createParameterLayout lists them in signal-path order.
 */
#include "processor/ParameterLayout.h"

#include "engine/ParameterSnapshot.h"
#include "processor/ParameterIds.h"

#include <memory>
#include <vector>

namespace
{
// The input control puts 0 dB at its centre: the lower half of its travel covers the
// 12 dB of cut, the upper half the 24 dB of boost, each linearly.
float inputRangeFrom0To1 (float start, float end, float value)
{
    // With -12 and 24 as ends, 0.25 gives -12 + 12 * 0.5 = -6 dB and 0.75 gives 24 * 0.5 = 12 dB.
    if (value <= 0.5f)
        return start + (0.0f - start) * (2.0f * value);
    return 0.0f + (end - 0.0f) * (2.0f * (value - 0.5f));
}

// The inverse of inputRangeFrom0To1, and the two must change together: -6 dB maps back to 0.25 and
// 12 dB to 0.75. Both branches meet at 0.5 for 0 dB. Start must be below 0 and end above it, or a
// division by zero becomes possible.
float inputRangeTo0To1 (float start, float end, float value)
{
    if (value <= 0.0f)
        return 0.5f * (value - start) / (0.0f - start);
    return 0.5f + 0.5f * (value - 0.0f) / (end - 0.0f);
}

juce::NormalisableRange<float> makeInputRange()
{
    // The two functions have the same signature, so swapping them would still compile; JUCE
    // expects the from-0-to-1 conversion first. The empty last argument leaves out a custom
    // snapping function.
    return {-12.0f, 24.0f, inputRangeFrom0To1, inputRangeTo0To1, {}};
}

juce::NormalisableRange<float> makeLinearRange (float start, float end)
{
    // Interval 0 means no stepping, and skew 1 keeps the mapping linear.
    return {start, end, 0.0f, 1.0f, false};
}

std::unique_ptr<juce::AudioParameterFloat>
makeFloat (const char* id, const char* name, juce::NormalisableRange<float> range, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{id, 0}, name, std::move (range),
                                                        defaultValue, juce::AudioParameterFloatAttributes{});
}

std::unique_ptr<juce::AudioParameterBool> makeSwitch (const char* id, const char* name, bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID{id, 0}, name, defaultValue,
                                                       juce::AudioParameterBoolAttributes{});
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    // One set of defaults: the engine's snapshot defaults are the parameters' defaults.
    const ParameterSnapshot defaults;

    std::vector<std::unique_ptr<juce::RangedAudioParameter>> params;
    params.push_back (makeFloat (ParameterIds::input, "Input", makeInputRange(), defaults.inputGainDb));
    // The display name differs from the ID here; saved projects depend on the ID, so only the name
    // is free to change.
    params.push_back (
        makeFloat (ParameterIds::clean, "Vari-Mu", makeLinearRange (0.0f, 1.0f), defaults.cleanAmount));
    params.push_back (makeSwitch (ParameterIds::cleanActive, "Vari-Mu Active", defaults.cleanActive));
    params.push_back (
        makeFloat (ParameterIds::opto, "Opto", makeLinearRange (0.0f, 1.0f), defaults.optoAmount));
    params.push_back (makeSwitch (ParameterIds::optoActive, "Opto Active", defaults.optoActive));
    params.push_back (makeFloat (ParameterIds::fet, "FET", makeLinearRange (0.0f, 1.0f), defaults.fetAmount));
    params.push_back (makeSwitch (ParameterIds::fetActive, "FET Active", defaults.fetActive));
    params.push_back (makeFloat (ParameterIds::mix, "Mix", makeLinearRange (0.0f, 1.0f), defaults.mix));
    // The range is symmetric, so the 0 dB default sits at the centre of the control.
    params.push_back (
        makeFloat (ParameterIds::output, "Output", makeLinearRange (-18.0f, 18.0f), defaults.outputGainDb));

    // The layout moves the pointers out of the vector and takes ownership, leaving params with
    // null entries.
    return {params.begin(), params.end()};
}
