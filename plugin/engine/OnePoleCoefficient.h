#pragma once

#include "engine/AlwaysInline.h"

#include <cmath>

// exp(-1 / (time in s * sample rate)), in double precision, stored as float. 0 for a
// time or rate that is not positive: the envelope then follows its input at once.
VELA_ALWAYS_INLINE float onePoleCoefficient (float timeMs, double sampleRate)
{
    if (timeMs <= 0.0f || sampleRate <= 0.0)
        return 0.0f;
    return static_cast<float> (std::exp (-1.0 / (static_cast<double> (timeMs) / 1000.0 * sampleRate)));
}

// The same coefficient for a time that changes every sample, without the library
// exponential and with one division instead of two.
//
// The result must be the very float that onePoleCoefficient gives. A short series
// approximates the double exponential to within 1e-14 (its truncation error for an
// exponent of at most 1/256 in size, that is a time of 256 samples or more, plus
// rounding), and the library's double exp is within about 1e-16 of the truth, so the
// two differ by far less than 1e-12. Whenever the approximation lies more than that
// from the nearest point halfway between two floats, both round to the same float;
// otherwise, a few times in 10^5 calls, and for shorter times, the exact formula decides.
struct QuickOnePoleCoefficient
{
    // -1000 / sample rate: the exponent is this over the time in ms.
    double exponentPerMs = -1000.0 / 48000.0;
    double sampleRate = 48000.0;

    void prepare (double rate)
    {
        sampleRate = rate;
        exponentPerMs = rate > 0.0 ? -1000.0 / rate : 0.0;
    }

    VELA_ALWAYS_INLINE float operator() (float timeMs) const
    {
        // A rate that is not positive leaves the exponent at 0, whose series rounds to 1
        // and so falls through to the exact formula.
        if (timeMs > 0.0f)
        {
            const double x = exponentPerMs / static_cast<double> (timeMs);
            if (x >= -1.0 / 256.0)
            {
                const double x2 = x * x;
                const double series = (1.0 + x) + x2 * ((0.5 + x * (1.0 / 6.0)) + x2 * (1.0 / 24.0));
                const auto rounded = static_cast<float> (series);
                // Floats in [0.5, 1) are 2^-24 apart, so each is 2^-25 from its halfway points.
                constexpr double halfSpacing = 0x1p-25;
                constexpr double margin = 1e-12;
                // The exponent is at least -1/256, so the series is above 0.99, never below 0.5.
                if (rounded < 1.0f &&
                    std::abs (series - static_cast<double> (rounded)) < halfSpacing - margin)
                    return rounded;
            }
        }
        return onePoleCoefficient (timeMs, sampleRate);
    }
};
