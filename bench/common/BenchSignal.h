/*
 * Fills two equally long channels by walking a ten-entry table of levels and lengths, one segment
 * after another, until the requested number of samples is reached. The seed is fixed and the table
 * repeats, so the same arguments give the same signal on each run.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// A deterministic stand-in for music: noise bursts at -30, -18 and -6 dBFS that rise in
// 5 ms and fall away, with silence between phrases.
struct BenchSignal
{
    std::vector<float> left;
    std::vector<float> right;

    static BenchSignal make (size_t numSamples, double sampleRate)
    {
        BenchSignal s;
        s.left.reserve (numSamples);
        s.right.reserve (numSamples);
        uint32_t state = 0x2545f491u;
        const auto noise = [&state]
        {
            // An xorshift step: the state must never be zero, because zero would stay zero. The
            // result spans about -1 to 1.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return static_cast<float> (static_cast<double> (state) / 2147483648.0 - 1.0);
        };
        const double levelsDb[] = {-18.0, -6.0, -30.0, -999.0, -6.0, -18.0, -30.0, -999.0, -18.0, -6.0};
        const double lengthsMs[] = {250.0, 180.0, 400.0, 300.0, 120.0, 500.0, 220.0, 150.0, 90.0, 600.0};
        for (size_t segment = 0; s.left.size() < numSamples; ++segment)
        {
            const double levelDb = levelsDb[segment % 10];
            const auto length = static_cast<size_t> (lengthsMs[segment % 10] / 1000.0 * sampleRate);
            // Uniform noise has an RMS of 1/sqrt(3), so the factor makes the level an RMS one: -6
            // dB gives 0.501 * 1.732 = 0.868.
            const double amplitude =
                levelDb < -200.0 ? 0.0 : std::pow (10.0, levelDb / 20.0) * std::sqrt (3.0);
            for (size_t i = 0; i < length && s.left.size() < numSamples; ++i)
            {
                const double t = static_cast<double> (i) / sampleRate;
                const double envelope = std::min (1.0, t / 0.005) * std::exp (-t / 0.2);
                const auto gain = static_cast<float> (amplitude * envelope);
                s.left.push_back (gain * noise());
                s.right.push_back (gain * noise());
            }
        }
        return s;
    }
};
