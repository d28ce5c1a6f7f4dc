#include "processor/PluginProcessor.h"

// The saved state is the parameter tree as single-line XML inside JUCE's binary wrapper.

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

    const juce::ValueTree state = juce::ValueTree::fromXml (*xml);
    if (state.isValid())
        parameters.replaceState (state);
}
