/*
 * Drives a plug-in the way a host does: sets parameters from text, feeds it audio block by block
 * and compares levels before and after. Settings should be applied before the render, since
 * nothing here changes a parameter while audio runs. The measured ranges come from the test
 * signal's own list of bursts, so the output must have the same length and timing as that signal.
 */
#include "Render.h"

#include "HostParameters.h"

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // An ID is first translated to its display name, since the plug-in's list is searched by name:
    // "fetActive" becomes "FET Active". A text that matches no ID is searched for as given.
    juce::String wanted = name;
    for (const HostParameter& parameter : hostParameters)
        if (name.equalsIgnoreCase (parameter.id))
            wanted = parameter.name;

    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (128).equalsIgnoreCase (wanted))
            return parameter;
    return nullptr;
}

bool applySettings (juce::AudioPluginInstance& plugin, const std::vector<ParameterSetting>& settings,
                    juce::String& error)
{
    // Settings are applied in order, so a repeated name ends with its last value. On failure, the
    // settings before the bad one stay applied.
    for (const ParameterSetting& setting : settings)
    {
        auto* parameter = findParameter (plugin, setting.name);
        if (parameter == nullptr)
        {
            error = "unknown parameter \"" + setting.name + "\"";
            return false;
        }
        const juce::String text = setting.value.trim();
        // Only the characters are checked here. A continuous parameter accepts "-6" or "1e-1" but
        // refuses "6 dB"; a discrete one also takes words such as "off", which the plug-in
        // interprets.
        const bool isNumber = text.isNotEmpty() && text.containsOnly ("0123456789.-+eE");
        if (!isNumber && !parameter->isDiscrete())
        {
            error = "\"" + setting.value + "\" is not a value for " + parameter->getName (128);
            return false;
        }
        const float normalised = parameter->getValueForText (text);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }
    return true;
}

juce::AudioBuffer<float> renderThrough (juce::AudioPluginInstance& plugin,
                                        const juce::AudioBuffer<float>& input, double sampleRate,
                                        int blockSize)
{
    // Starts as a copy of the input and is overwritten block by block, so each block reads samples
    // that have not been processed yet. The input needs two channels, and blockSize must be above
    // zero for the loop to advance.
    juce::AudioBuffer<float> output (input);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        const int length = std::min (blockSize, output.getNumSamples() - start);
        // The last block may be shorter: 1000 samples in blocks of 512 give 512 and then 488. The
        // final argument reuses the memory already allocated.
        block.setSize (2, length, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, output, channel, start, length);
        // The plug-in may write events into this buffer, and they must not return as input to the
        // next block.
        midi.clear();
        plugin.processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }
    plugin.releaseResources();
    return output;
}

// Input and output are measured over the same sample range, with no shift for latency.
std::vector<BurstResult> measureBursts (const TestSignal& signal, const juce::AudioBuffer<float>& output)
{
    std::vector<BurstResult> results;
    for (const Burst& burst : signal.bursts)
        results.push_back ({burst, measureLevels (signal.audio, burst.start, burst.length),
                            measureLevels (output, burst.start, burst.length)});
    return results;
}
