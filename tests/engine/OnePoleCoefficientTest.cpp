#include "TestSignals.h"

#include "engine/OnePoleCoefficient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using vela_test::bitsOf;

// The quick coefficient stands in for the exact one on the audio path, so it has to
// agree in every bit, across the whole range of release times and the usual rates.
TEST (QuickOnePoleCoefficient, AgreesBitForBitWithTheExactFormula)
{
    for (const double rate : {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0})
    {
        SCOPED_TRACE (rate);
        QuickOnePoleCoefficient quick;
        quick.prepare (rate);
        long mismatches = 0;
        // Every float from 0.01 ms to 20 s, in steps of 97 ulps, and each step's neighbours.
        for (float t = 0.01f; t < 20000.0f;)
        {
            float probe = t;
            for (int k = 0; k < 3; ++k)
            {
                if (bitsOf (quick (probe)) != bitsOf (onePoleCoefficient (probe, rate)) && ++mismatches < 5)
                    ADD_FAILURE() << "time " << probe << " ms";
                probe = std::nextafter (probe, 1e9f);
            }
            t = std::bit_cast<float> (std::bit_cast<uint32_t> (t) + 97u);
        }
        EXPECT_EQ (mismatches, 0);
    }
}

TEST (QuickOnePoleCoefficient, EdgeTimesAndRates)
{
    QuickOnePoleCoefficient quick;
    quick.prepare (48000.0);
    const float edgeTimes[] = {0.0f, -0.0f, -5.0f, 1e-30f, 0.001f, 1e30f, std::numeric_limits<float>::max()};
    for (const float t : edgeTimes)
    {
        SCOPED_TRACE (t);
        EXPECT_EQ (bitsOf (quick (t)), bitsOf (onePoleCoefficient (t, 48000.0)));
    }
    QuickOnePoleCoefficient unprepared;
    unprepared.prepare (0.0);
    EXPECT_EQ (unprepared (100.0f), 0.0f);
}

// Release times of about 256 samples, at rates a drifting clock can report, for which the
// short series and the exact exponential lie on either side of the point halfway between
// two floats: the series alone would give the float one above. The exact values are at
// least 1e-15 from that point, so any faithful double exp rounds them the same way.
TEST (QuickOnePoleCoefficient, TakesTheExactExponentialWhereTheSeriesWouldRoundTheOtherWay)
{
    struct Case
    {
        double rate;
        float timeMs; // nine digits: exactly this float
        uint32_t coefficientBits;
    };
    const Case cases[] = {
        {47906.0, 5.38642883f, 0x3f7f0284u}, {47913.0, 5.34561062f, 0x3f7f009fu},
        {47978.0, 5.47556782f, 0x3f7f0702u}, {47996.0, 5.45183372f, 0x3f7f0605u},
        {95992.0, 2.72591686f, 0x3f7f0605u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.timeMs << " ms");
        const auto exact =
            static_cast<float> (std::exp (-1.0 / (static_cast<double> (c.timeMs) / 1000.0 * c.rate)));
        ASSERT_EQ (bitsOf (exact), c.coefficientBits);

        QuickOnePoleCoefficient quick;
        quick.prepare (c.rate);
        EXPECT_EQ (bitsOf (quick (c.timeMs)), c.coefficientBits);
    }
}
