#pragma once

#include "engine/CompressorEngine.h"
#include "engine/ParameterSnapshot.h"
#include "processor/ParameterSnapshotReader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class BrindleVelaDynAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numStages = 3;

    BrindleVelaDynAudioProcessor();
    ~BrindleVelaDynAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // This block's parameter values, read from the raw values without any lookup by ID.
    ParameterSnapshot makeParameterSnapshot() const noexcept;

    // Gain reduction in dB of the Vari-Mu, Opto and FET stages, for the meters. Safe to call
    // from any thread; the three values may come from different blocks.
    std::array<float, numStages> getGainReduction() const noexcept;

private:
    void publishGainReduction (const std::array<float, numStages>& values) noexcept;
    void clearUnusedOutputChannels (juce::AudioBuffer<float>& buffer) noexcept;

    CompressorEngine engine;

public:
    // The editor attaches its controls here; the state operations copy and replace its tree.
    juce::AudioProcessorValueTreeState parameters;

private:
    RawParameterValues rawParameterValues{};
    std::array<std::atomic<float>, numStages> publishedGainReductionDb{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrindleVelaDynAudioProcessor)
};
