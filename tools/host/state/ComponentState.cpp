/*
 * Moves the component's bytes in and out of the state that JUCE's host keeps, and reads or sets
 * parameters by host index. The host state is XML in JUCE's binary form, with the bytes as base64
 * text in an IComponent element; saving unwraps that element and loading builds it.
 */
#include "ComponentState.h"

// Data that is not such XML and XML without an IComponent element both give an empty block, so the
// caller cannot tell the two apart.
juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock blob;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(),
                                                           static_cast<int> (hostState.getSize())))
        if (auto* component = xml->getChildByName ("IComponent"))
            blob.fromBase64Encoding (component->getAllSubText());
    return blob;
}

juce::MemoryBlock saveComponentState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    return componentStateOf (hostState);
}

void loadComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& blob)
{
    // The frame JUCE's host writes around the component's bytes; its setStateInformation
    // hands those bytes unchanged to IComponent::setState.
    juce::XmlElement state ("VST3PluginState");
    // The parent element owns the new child, so the returned pointer needs no cleanup.
    state.createNewChildElement ("IComponent")->addTextElement (blob.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    plugin.setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
}

ParameterValues readParameterValues (juce::AudioPluginInstance& plugin)
{
    // Starting from zeros defines the entries for which the plug-in has no parameter; parameters
    // beyond the table are left out.
    ParameterValues values{};
    const auto& parameters = plugin.getParameters();
    for (int i = 0; i < numHostParameters && i < parameters.size(); ++i)
        values[static_cast<size_t> (i)] = parameters[i]->getValue();
    return values;
}

void setParameterValues (juce::AudioPluginInstance& plugin, const ParameterValues& values)
{
    const auto& parameters = plugin.getParameters();
    for (int i = 0; i < numHostParameters && i < parameters.size(); ++i)
    {
        parameters[i]->beginChangeGesture();
        parameters[i]->setValueNotifyingHost (values[static_cast<size_t> (i)]);
        parameters[i]->endChangeGesture();
    }
}
