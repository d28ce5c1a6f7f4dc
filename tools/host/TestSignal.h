#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// A stretch of the test signal that is measured on its own.
struct Burst
{
    float levelDbfs = 0.0f; // peak level of the tone
    int start = 0;          // first sample
    int length = 0;         // number of samples
};

struct TestSignal
{
    juce::AudioBuffer<float> audio;
    std::vector<Burst> bursts;
};

// Stereo 1 kHz tone in bursts at -18, -6 and 0 dBFS, with silence before, between and after.
TestSignal makeToneBursts (double sampleRate);

struct Levels
{
    float peakDbfs = -120.0f;
    float rmsDbfs = -120.0f;
};

// Peak and RMS over both channels of [start, start + length).
Levels measureLevels (const juce::AudioBuffer<float>& audio, int start, int length);

bool allFinite (const juce::AudioBuffer<float>& audio);
