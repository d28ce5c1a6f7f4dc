/*
 * Connects the host to the compressor engine. The constructor resolves the raw parameter pointers,
 * prepareToPlay configures the engine, and processBlock reads a snapshot through those pointers,
 * runs the engine in place on the first two channels and publishes its gain reduction per stage.
 * The published atomics are the path to the meters, so getGainReduction need not touch the engine
 * while audio runs. Prepare, release and reset publish as well, so the meters follow whatever
 * those calls leave in the engine.
 */
#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"

#include "processor/ParameterIds.h"
#include "processor/ParameterLayout.h"

#include <algorithm>

BrindleVelaDynAudioProcessor::BrindleVelaDynAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, juce::Identifier ("PARAMETERS"), createParameterLayout())
{
    // Resolved once so that the audio thread never looks a parameter up by its ID.
    const char* const idsInSnapshotOrder[numSnapshotParameters] = {
        ParameterIds::clean,       ParameterIds::opto,       ParameterIds::fet,
        ParameterIds::cleanActive, ParameterIds::optoActive, ParameterIds::fetActive,
        ParameterIds::input,       ParameterIds::mix,        ParameterIds::output,
    };
    // Slot i must hold the parameter that readParameterSnapshot expects at index i. Swapping two
    // IDs would still compile and run: slot 6 is read as inputGainDb and slot 7 as mix, whatever
    // they point to.
    for (std::size_t i = 0; i < numSnapshotParameters; ++i)
        rawParameterValues[i] = parameters.getRawParameterValue (idsInSnapshotOrder[i]);
}

BrindleVelaDynAudioProcessor::~BrindleVelaDynAudioProcessor() = default;

const juce::String BrindleVelaDynAudioProcessor::getName() const
{
    return "Vela-Dyn";
}

void BrindleVelaDynAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    EngineSpec spec;
    spec.sampleRate = sampleRate;
    // Clamped before the cast: a block size of 0 becomes 1, and a negative one cannot wrap to a
    // huge unsigned count.
    spec.maxBlockSize = static_cast<uint32_t> (std::max (samplesPerBlock, 1));
    spec.numChannels = 2;
    engine.prepare (spec);
    publishGainReduction (engine.stageGainReductionDb);
}

void BrindleVelaDynAudioProcessor::releaseResources()
{
    engine.reset();
    publishGainReduction (engine.stageGainReductionDb);
}

void BrindleVelaDynAudioProcessor::reset()
{
    engine.reset();
    publishGainReduction (engine.stageGainReductionDb);
}

void BrindleVelaDynAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer,
                                                 juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    midiMessages.clear();
    clearUnusedOutputChannels (buffer);

    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() >= 2 && numSamples >= 1)
    {
        // Taken once per block, so a parameter change that arrives after this reaches the engine
        // with the next block.
        const ParameterSnapshot snapshot = makeParameterSnapshot();
        float* left = buffer.getWritePointer (0);
        float* right = buffer.getWritePointer (1);
        engine.process (left, right, static_cast<uint32_t> (numSamples), snapshot);
    }

    // A block that did not run leaves the engine's values, and so the meters, as they were.
    publishGainReduction (engine.stageGainReductionDb);
}

juce::AudioProcessorEditor* BrindleVelaDynAudioProcessor::createEditor()
{
    return new BrindleVelaDynAudioProcessorEditor (*this);
}

bool BrindleVelaDynAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Mono is refused on either side, matching the two channels the engine is prepared for.
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo() &&
           layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

ParameterSnapshot BrindleVelaDynAudioProcessor::makeParameterSnapshot() const noexcept
{
    return readParameterSnapshot (rawParameterValues);
}

std::array<float, BrindleVelaDynAudioProcessor::numStages>
BrindleVelaDynAudioProcessor::getGainReduction() const noexcept
{
    std::array<float, numStages> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = publishedGainReductionDb[i].load (std::memory_order_relaxed);
    return values;
}

void BrindleVelaDynAudioProcessor::publishGainReduction (const std::array<float, numStages>& values) noexcept
{
    // Relaxed order is enough, as no other data is handed over through these stores.
    for (std::size_t i = 0; i < values.size(); ++i)
        publishedGainReductionDb[i].store (values[i], std::memory_order_relaxed);
}

void BrindleVelaDynAudioProcessor::clearUnusedOutputChannels (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    // The buffer may hold fewer channels than the layout has outputs, so the smaller count bounds
    // the loop. With two inputs and two outputs it clears nothing.
    const int lastChannel = std::min (getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int channel = getTotalNumInputChannels(); channel < lastChannel; ++channel)
        buffer.clear (channel, 0, numSamples);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrindleVelaDynAudioProcessor();
}
