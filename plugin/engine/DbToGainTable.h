#pragma once

#include "engine/AlwaysInline.h"
#include "engine/FiniteFloat.h"

#include <array>
#include <cmath>

// Decibels to linear gain by the exact double-precision power, narrowed to float.
inline float dbToGainDirect (float dB)
{
    const float d = finiteOr (dB, 0.0f);
    return static_cast<float> (std::pow (10.0, static_cast<double> (d) / 20.0));
}

// Decibels to gain by linear interpolation over -36..+24 dB; cheap enough to run
// twice per sample, accurate to about 2e-6 relative.
struct DbToGainTable
{
    static constexpr int size = 2048;
    static constexpr float lowestDb = -36.0f;
    static constexpr float highestDb = 24.0f;
    static constexpr float stepDb = 60.0f / 2047.0f;
    static constexpr float positionsPerDb = 2047.0f / 60.0f;

    float indexScale = 0.0f;
    std::array<float, size> values{};

    void fill()
    {
        indexScale = positionsPerDb;
        for (int i = 0; i < size; ++i)
        {
            const float dB = static_cast<float> (i) * stepDb - 36.0f;
            values[static_cast<size_t> (i)] =
                static_cast<float> (std::pow (10.0, static_cast<double> (dB) / 20.0));
        }
    }

    VELA_ALWAYS_INLINE float lookup (float dB) const { return lookupFinite (finiteOr (dB, 0.0f)); }

    // For a dB value already known to be finite.
    VELA_ALWAYS_INLINE float lookupFinite (float d) const
    {
        if (d >= lowestDb && d <= highestDb)
        {
            const float pos = (d + 36.0f) * indexScale;
            const int i = static_cast<int> (pos);
            if (i >= size - 1)
                return values[size - 1];
            const auto index = static_cast<size_t> (i);
            return (values[index + 1] - values[index]) * (pos - static_cast<float> (i)) + values[index];
        }
        return dbToGainDirect (d);
    }
};
