#include "processor/PluginProcessor.h"

// The saved state is the parameter tree as single-line XML inside JUCE's binary wrapper.

namespace
{
const juce::Identifier paramTag ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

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
} // namespace

void BrindleVelaDynAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ValueTree state = parameters.copyState();
    if (const std::unique_ptr<juce::XmlElement> xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void BrindleVelaDynAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Anything unreadable is ignored as a whole and leaves the current parameters.
    const std::unique_ptr<juce::XmlElement> xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr)
        return;

    juce::ValueTree state = juce::ValueTree::fromXml (*xml);
    if (!state.isValid())
        return;

    keepParametersTheTreeDoesNotName (state, parameters, getParameters());
    parameters.replaceState (state);
}
