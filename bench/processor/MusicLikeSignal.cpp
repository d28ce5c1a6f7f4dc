/*
 * Renders noise from a fixed seed into a two-channel buffer: 0.4 s bursts, each followed by a 0.2
 * s gap, with the peak level stepping through three values in turn.
 */
#include "MusicLikeSignal.h"

#include <cmath>
#include <random>

juce::AudioBuffer<float> makeMusicLikeSignal (double sampleRate, double seconds)
{
    const int total = static_cast<int> (seconds * sampleRate);
    juce::AudioBuffer<float> signal (2, total);
    // The gaps between bursts are never written below, so they are silent only because of this.
    signal.clear();

    std::mt19937 random (20261221u);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    const double levelsDbfs[] = {-30.0, -18.0, -6.0};
    const int burst = static_cast<int> (0.4 * sampleRate);
    const int silence = static_cast<int> (0.2 * sampleRate);
    const double attackSamples = 0.005 * sampleRate;
    const double decaySamples = 0.15 * sampleRate;

    int position = 0;
    for (int n = 0; position < total; ++n)
    {
        const double peak = std::pow (10.0, levelsDbfs[n % 3] / 20.0);
        for (int i = 0; i < burst && position + i < total; ++i)
        {
            // At 48 kHz the ramp ends at sample 240, where the decay already stands at
            // exp(-240/7200), about 0.97.
            const double envelope = std::min (1.0, i / attackSamples) * std::exp (-i / decaySamples);
            const auto gain = static_cast<float> (peak * envelope);
            signal.setSample (0, position + i, gain * noise (random));
            signal.setSample (1, position + i, gain * noise (random));
        }
        position += burst + silence;
    }
    return signal;
}
