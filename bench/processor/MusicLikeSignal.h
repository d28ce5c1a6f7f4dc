#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Stereo noise bursts with a fast attack and an exponential decay at -30, -18 and -6 dBFS,
// with silence between: levels that move like music, from idle to well over threshold.
juce::AudioBuffer<float> makeMusicLikeSignal (double sampleRate, double seconds);
