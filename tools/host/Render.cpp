/*
 * Applies name=value settings to a loaded plug-in, runs a stereo signal through it block by block,
 * and measures each burst before and after. For a setting, the parameter is looked up first, the
 * plug-in converts the text to a normalised value, and that value is set as a host edit; a clamped
 * number only causes a warning. Rendering works on a copy, so the input is still there for the
 * comparison. Settings have to be applied before rendering to affect the whole signal.
 */
#include "Render.h"

#include "HostParameters.h"

#include <iostream>

namespace
{
// A parameter's text without the trailing zeros of its fixed decimals: "24", "0.35".
juce::String shortText (juce::AudioProcessorParameter& parameter, float normalised)
{
    // Text without a point is returned before trimming, since "10" would otherwise become "1".
    // With a point, zeros go first and then a point left at the end: "24.00" becomes "24." and
    // then "24".
    const juce::String text = parameter.getText (normalised, 64).trim();
    if (!text.containsChar ('.'))
        return text;
    return text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
}

// A number beyond the end of a continuous parameter's range becomes that end: say so, since
// the user's value is not what runs.
void reportClamping (juce::AudioProcessorParameter& parameter, const ParameterSetting& setting,
                     float normalised)
{
    // Only a result at exactly 0 or 1 can come from clamping, so anything between them needs no
    // check.
    if (parameter.isDiscrete() || parameter.isBoolean() || (normalised > 0.0f && normalised < 1.0f))
        return;
    const double wanted = setting.value.trim().getDoubleValue();
    // The end is read back from the plug-in's own text to compare in the user's units. If the
    // range ends at 24, a setting of 30 gives 1.0 and 30 > 24 is reported, while a setting of 24
    // also gives 1.0 but stays silent.
    const double end = parameter.getText (normalised, 64).getDoubleValue();
    const bool beyond = normalised >= 1.0f ? wanted > end : wanted < end;
    if (beyond)
        std::cerr << "vela_host: --set " << setting.name << "=" << setting.value.trim() << " is outside "
                  << parameter.getName (128) << "'s range (" << shortText (parameter, 0.0f) << " to "
                  << shortText (parameter, 1.0f) << "): clamped to " << shortText (parameter, normalised)
                  << '\n';
}
} // namespace

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // The plug-in's parameters are matched by display name, so an ID is translated first:
    // "fetActive" becomes "FET Active". A name that is no ID stays as given and is compared
    // directly. No match gives null, which the caller must check.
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
    // Settings take effect in order, so the last of two for the same parameter wins, and a failure
    // leaves the earlier ones applied.
    for (const ParameterSetting& setting : settings)
    {
        auto* parameter = findParameter (plugin, setting.name);
        if (parameter == nullptr)
        {
            error = "unknown parameter \"" + setting.name + "\"";
            return false;
        }
        const juce::String text = setting.value.trim();
        // This looks only at the characters, so "-6" and "1e3" pass. Words such as "off" are left
        // to discrete parameters; for a continuous one they are refused here, before the plug-in
        // converts them to a number.
        const bool isNumber = text.isNotEmpty() && text.containsOnly ("0123456789.-+eE");
        if (!isNumber && !parameter->isDiscrete())
        {
            error = "\"" + setting.value + "\" is not a value for " + parameter->getName (128);
            return false;
        }
        const float normalised = parameter->getValueForText (text);
        reportClamping (*parameter, setting, normalised);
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
    // Each block is copied out of this buffer and written back to the same place, so samples not
    // yet processed are still the input.
    juce::AudioBuffer<float> output (input);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        const int length = std::min (blockSize, output.getNumSamples() - start);
        // The last block may be shorter: 1000 samples in blocks of 512 give 512 and 488. The final
        // true keeps the memory already allocated, and the old contents need not be kept because
        // both channels are overwritten next.
        block.setSize (2, length, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, output, channel, start, length);
        midi.clear();
        plugin.processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }
    plugin.releaseResources();
    return output;
}

std::vector<BurstResult> measureBursts (const TestSignal& signal, const juce::AudioBuffer<float>& output)
{
    std::vector<BurstResult> results;
    // Input and output are measured over the same sample range, and the results keep the order of
    // the bursts.
    for (const Burst& burst : signal.bursts)
        results.push_back ({burst, measureLevels (signal.audio, burst.start, burst.length),
                            measureLevels (output, burst.start, burst.length)});
    return results;
}
