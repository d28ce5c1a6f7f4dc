#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vela_test
{
inline uint32_t bitsOf (float value)
{
    return std::bit_cast<uint32_t> (value);
}

// Small deterministic generator so that every run sees the same "music".
struct NoiseSource
{
    uint32_t state = 0x9e3779b9u;

    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float> (static_cast<double> (state) / 2147483648.0 - 1.0);
    }
};

struct StereoSignal
{
    std::vector<float> left;
    std::vector<float> right;
    size_t size() const { return left.size(); }
};

// Noise bursts at -30, -18 and -6 dBFS with a fast rise and an exponential fall, and
// stretches of silence between them: enough to drive every attack, release and idle path.
inline StereoSignal makeNoiseBursts (size_t numSamples, double sampleRate = 48000.0, uint32_t seed = 12345u)
{
    StereoSignal s;
    s.left.reserve (numSamples);
    s.right.reserve (numSamples);
    NoiseSource noise{seed};
    const double levelsDb[] = {-18.0, -30.0, -6.0, -999.0, -6.0, -18.0, -999.0, -30.0};
    const double lengthsMs[] = {120.0, 200.0, 90.0, 150.0, 300.0, 60.0, 400.0, 250.0};
    size_t segment = 0;
    while (s.size() < numSamples)
    {
        const double levelDb = levelsDb[segment % 8];
        const auto length = static_cast<size_t> (lengthsMs[segment % 8] / 1000.0 * sampleRate);
        // Uniform noise has an RMS of amplitude / sqrt(3).
        const double amplitude = levelDb < -200.0 ? 0.0 : std::pow (10.0, levelDb / 20.0) * std::sqrt (3.0);
        for (size_t i = 0; i < length && s.size() < numSamples; ++i)
        {
            const double t = static_cast<double> (i) / sampleRate;
            const double envelope = std::min (1.0, t / 0.005) * std::exp (-t / 0.15);
            const auto gain = static_cast<float> (amplitude * envelope);
            s.left.push_back (gain * noise.next());
            s.right.push_back (gain * noise.next());
        }
        ++segment;
    }
    return s;
}
} // namespace vela_test
