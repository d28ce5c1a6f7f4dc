/*
 * Drives a BrindleVelaDynAudioProcessor from tests: parameters are set in their own units and read
 * back raw, and steady sine blocks are fed through processBlock. The list of parameter ids fixes
 * the order of the vectors of raw values, so two such vectors can be compared index by index.
 */
#pragma once

#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace processor_test
{
inline constexpr double sampleRate = 48000.0;

// Sets a parameter in its own units (dB, 0..1, 0/1), as an automation or state change would.
inline void setParameter (BrindleVelaDynAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    // A failed ASSERT leaves only this helper, so the calling test goes on with the parameter
    // unset.
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The id must name an existing parameter, because the pointer looked up for it is read at once.
inline float rawValue (const BrindleVelaDynAudioProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

inline const std::array<const char*, 9>& allParameterIds()
{
    static const std::array<const char*, 9> ids = {"input", "clean",     "cleanActive", "opto",  "optoActive",
                                                   "fet",   "fetActive", "mix",         "output"};
    return ids;
}

inline std::vector<float> allRawValues (const BrindleVelaDynAudioProcessor& processor)
{
    std::vector<float> values;
    for (const char* id : allParameterIds())
        values.push_back (rawValue (processor, id));
    return values;
}

// A stereo 1 kHz sine at the given peak level, starting at sample offset.
inline void fillTone (juce::AudioBuffer<float>& buffer, float peakDbfs, int offset = 0)
{
    // 0 dBFS gives an amplitude of 1.0 and -3 dBFS about 0.708.
    const double amplitude = std::pow (10.0, peakDbfs / 20.0);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (
                ch, i,
                static_cast<float> (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 *
                                                          (offset + i) / sampleRate)));
}

// Runs blocks of a loud tone so that every stage is reducing gain.
inline void driveLoud (BrindleVelaDynAudioProcessor& processor, int blocks = 100, int blockSize = 512)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        // The offset carries the phase on from the last block: with 512 samples, block 2 starts at
        // sample 1024, so the tone has no jump at the seam.
        fillTone (buffer, 0.0f, b * blockSize);
        processor.processBlock (buffer, midi);
    }
}

inline double rms (const juce::AudioBuffer<float>& buffer)
{
    double sum = 0.0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum += static_cast<double> (buffer.getSample (ch, i)) * buffer.getSample (ch, i);
    // The mean runs over the samples of all channels together, so the buffer must hold at least
    // one sample.
    return std::sqrt (sum / (buffer.getNumChannels() * buffer.getNumSamples()));
}
} // namespace processor_test
