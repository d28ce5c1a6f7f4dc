/*
 * Takes a live plug-in through the save and load round trip that the state tests rest on.
 * makeSoundState produces a blob with the values it restores, and tryState uses such a pair as a
 * known starting point before it loads the blob under test. The steps of a trial build on each
 * other, and the first one to fail ends it with a message.
 */
#include "StateTrial.h"

#include "TestSignal.h"

namespace
{
// Loud noise, so that every stage works and a non-finite gain would show.
juce::AudioBuffer<float> noiseBlock (int length)
{
    juce::AudioBuffer<float> block (2, length);
    // Seeding with the length makes the noise the same for each block of that length; samples lie
    // between -0.8 and 0.8.
    juce::Random random (length);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            block.setSample (channel, i, random.nextFloat() * 1.6f - 0.8f);
    return block;
}
} // namespace

SoundState makeSoundState (juce::AudioPluginInstance& plugin, juce::Random& random)
{
    ParameterValues values{};
    for (int i = 0; i < numHostParameters; ++i)
    {
        // Continuous values stay between 0.05 and 0.95, so a value clamped to 0 or 1 cannot pass
        // for one of them.
        values[static_cast<size_t> (i)] =
            isSwitchParameter (i) ? (random.nextBool() ? 1.0f : 0.0f) : 0.05f + 0.9f * random.nextFloat();
    }
    setParameterValues (plugin, values);

    SoundState state;
    state.blob = saveComponentState (plugin);
    // Saving may round a value, so the values are read after a reload; tryState later demands
    // exactly these bits.
    loadComponentState (plugin, state.blob);
    state.values = readParameterValues (plugin);
    return state;
}

juce::String tryState (juce::AudioPluginInstance& plugin, const SoundState& before,
                       const juce::MemoryBlock& blob, const StateExpectation& expectation, bool longBlock)
{
    loadComponentState (plugin, before.blob);
    const ParameterValues start = readParameterValues (plugin);
    // Without the right starting values, the verdict on what was kept would mean nothing.
    if (!bitIdentical (start, before.values))
        return "the sound state loaded before it gave " + describeValues (start) + ", not " +
               describeValues (before.values);

    loadComponentState (plugin, blob);
    const ParameterValues after = readParameterValues (plugin);
    const juce::String problem = judgeRestore (blob, expectation, start, after);
    if (problem.isNotEmpty())
        return problem + " (before: " + describeValues (start) + "; after: " + describeValues (after) + ")";

    // The long block has 512 * 4 + 3 = 2051 samples, so it does not divide evenly into prepared
    // blocks.
    juce::AudioBuffer<float> block = noiseBlock (longBlock ? trialBlockSize * 4 + 3 : 64);
    juce::MidiBuffer midi;
    plugin.processBlock (block, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < block.getNumSamples(); ++i)
            if (!std::isfinite (block.getSample (channel, i)))
                return "the block processed afterwards has a non-finite sample";

    const juce::MemoryBlock saved = saveComponentState (plugin);
    loadComponentState (plugin, saved);
    const ParameterValues reloaded = readParameterValues (plugin);
    // The comparison is with the values read before the audio block, so processing must not have
    // moved a parameter either.
    if (!bitIdentical (reloaded, after))
        return "its own save then reloads as " + describeValues (reloaded) + ", not " +
               describeValues (after);
    return {};
}
