/*
 * Synthesises a stereo sine test signal and measures stretches of a buffer in dBFS. The generator
 * records each burst's level and sample range, so a caller can measure that range and compare the
 * peak with the intended level. No state is kept between calls.
 */
#include "TestSignal.h"

#include <cmath>

namespace
{
constexpr double toneHz = 1000.0;
constexpr double burstSeconds = 1.0;
constexpr double gapSeconds = 0.5;
constexpr float burstLevelsDbfs[] = {-18.0f, -6.0f, 0.0f};

// Gains at or below 1e-6, which is -120 dB, return the floor, so silence never reaches log10 (0).
float toDbfs (double gain)
{
    return gain > 1.0e-6 ? static_cast<float> (20.0 * std::log10 (gain)) : -120.0f;
}
} // namespace

TestSignal makeToneBursts (double sampleRate)
{
    const int burstSamples = static_cast<int> (burstSeconds * sampleRate);
    const int gapSamples = static_cast<int> (gapSeconds * sampleRate);
    const int numBursts = static_cast<int> (std::size (burstLevelsDbfs));
    // One leading gap, then a burst and a gap per level: at 48000 Hz, 24000 + 3 * 72000 = 240000
    // samples.
    const int total = gapSamples + numBursts * (burstSamples + gapSamples);

    TestSignal signal;
    signal.audio.setSize (2, total);
    signal.audio.clear();

    int position = gapSamples;
    for (const float levelDbfs : burstLevelsDbfs)
    {
        const double amplitude = std::pow (10.0, levelDbfs / 20.0);
        for (int i = 0; i < burstSamples; ++i)
        {
            // i restarts at 0 for each burst, so every tone begins at zero phase.
            const double phase = 2.0 * juce::MathConstants<double>::pi * toneHz * i / sampleRate;
            const auto sample = static_cast<float> (amplitude * std::sin (phase));
            signal.audio.setSample (0, position + i, sample);
            signal.audio.setSample (1, position + i, sample);
        }
        signal.bursts.push_back ({levelDbfs, position, burstSamples});
        position += burstSamples + gapSamples;
    }
    return signal;
}

Levels measureLevels (const juce::AudioBuffer<float>& audio, int start, int length)
{
    double peak = 0.0;
    double sumOfSquares = 0.0;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const float* samples = audio.getReadPointer (channel, start);
        for (int i = 0; i < length; ++i)
        {
            const double x = samples[i];
            peak = std::max (peak, std::abs (x));
            sumOfSquares += x * x;
        }
    }
    // RMS pools the samples of all channels, so a full-scale sine reads about -3 dBFS. A zero
    // count takes the floor instead of dividing by zero.
    const double count = static_cast<double> (length) * audio.getNumChannels();
    Levels levels;
    levels.peakDbfs = toDbfs (peak);
    levels.rmsDbfs = count > 0.0 ? toDbfs (std::sqrt (sumOfSquares / count)) : -120.0f;
    return levels;
}

// Stops at the first NaN or infinity; an empty buffer counts as finite.
bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const float* samples = audio.getReadPointer (channel);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (!std::isfinite (samples[i]))
                return false;
    }
    return true;
}
