#include "processor/PluginProcessor.h"
#include "processor/SavedStateGate.h"
#include "processor/StoredNumberText.h"

#include <cmath>

// The saved state is the parameter tree as single-line XML inside JUCE's binary wrapper.

namespace
{
const juce::Identifier paramTag ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

// A stored value that is not a finite number ("nan", "inf", "1e999") would reach its
// parameter as NaN or as one end of its range: such a child takes the parameter's current value
// instead, so the parameter stays as it was and the next save writes a number. The test is
// the conversion JUCE's tree makes of the value; other text that reads as a finite number
// (plain words read as 0) still goes the framework's way, clamped to the range.
void keepCurrentValueWhereStoredIsNotFinite (juce::ValueTree& state,
                                             juce::AudioProcessorValueTreeState& parameters)
{
    for (juce::ValueTree child : state)
    {
        const auto* raw = parameters.getRawParameterValue (child.getProperty (idProperty).toString());
        if (raw == nullptr || !child.hasProperty (valueProperty))
            continue;
        // Before JUCE's number reader sees the text at all.
        const juce::String stored = child.getProperty (valueProperty).toString();
        if (const juce::String readable = withReadableExponent (stored); readable != stored)
            child.setProperty (valueProperty, readable, nullptr);
        if (!std::isfinite (static_cast<double> (child.getProperty (valueProperty))))
            child.setProperty (valueProperty, raw->load(), nullptr);
    }
}

// JUCE's parameter tree resets every parameter that a restored tree does not name to its
// default. A state from an older version, or one that names only a few parameters, must
// leave the others as they are, so those get a child holding their current value.
void keepParametersTheTreeDoesNotName (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters,
                                       const juce::Array<juce::AudioProcessorParameter*>& all)
{
    for (auto* parameter : all)
    {
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        if (withId == nullptr || state.getChildWithProperty (idProperty, withId->paramID).isValid())
            continue;

        juce::ValueTree child (paramTag);
        child.setProperty (idProperty, withId->paramID, nullptr);
        child.setProperty (valueProperty, parameters.getRawParameterValue (withId->paramID)->load(), nullptr);
        state.appendChild (child, nullptr);
    }
}

// The longest text that the framework writes for a value within a parameter's range, such as
// "-11.99999904632568", with room to spare.
constexpr int longestValueText = 24;

// A tree we take must come back from our own next save. That save adds the parameters the tree
// did not name, writes every parameter's value in full, and writes some characters longer than
// they came (an "é" as "&#233;"). So the tree is saved as it will be, with each value of a
// parameter counted at its longest, and put through the gate again.
bool nextSaveComesBack (const juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
{
    juce::ValueTree counted = state.createCopy();
    const juce::String longest = juce::String::repeatedString ("0", longestValueText);
    for (juce::ValueTree child : counted)
    {
        if (parameters.getParameter (child.getProperty (idProperty).toString()) == nullptr)
            continue;
        const juce::var& value = child.getProperty (valueProperty);
        if (!value.isString() || value.toString().length() < longestValueText)
            child.setProperty (valueProperty, longest, nullptr);
    }

    const std::unique_ptr<juce::XmlElement> xml = counted.createXml();
    if (xml == nullptr)
        return false;
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return SavedStateGate::readXml (block.getData(), static_cast<int> (block.getSize())) != nullptr;
}
} // namespace

void BrindleVelaDynAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ValueTree state = parameters.copyState();
    if (const std::unique_ptr<juce::XmlElement> xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void BrindleVelaDynAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Anything unreadable, or refused by the gate, is ignored as a whole and leaves the
    // current parameters.
    const std::unique_ptr<juce::XmlElement> xml = SavedStateGate::readXml (data, sizeInBytes);
    if (xml == nullptr)
        return;

    juce::ValueTree state = juce::ValueTree::fromXml (*xml);
    if (!state.isValid())
        return;

    keepCurrentValueWhereStoredIsNotFinite (state, parameters);
    keepParametersTheTreeDoesNotName (state, parameters, getParameters());
    if (!nextSaveComesBack (state, parameters))
        return;
    parameters.replaceState (state);
}
