#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// Writes 32-bit float WAV so that levels above 0 dBFS survive. Returns false on failure.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
