/*
 * Pins down the dB-to-gain conversion: a table filled once for -36 to 24 dB, interpolated between
 * entries, and a direct power for levels outside it. The table tests use a filled or an empty
 * table and compare its lookups with fixed floats or with a double-precision power.
 */
#include "engine/DbToGainTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
DbToGainTable filledTable()
{
    DbToGainTable table;
    table.fill();
    return table;
}
} // namespace

TEST (DbToGainTable, FillSpansMinus36ToPlus24)
{
    const DbToGainTable table = filledTable();
    // 2047 steps over 60 dB give about 34.1167 entries per dB; the ends hold 10^(-36/20) and
    // 10^(24/20).
    EXPECT_EQ (table.indexScale, 34.116665f);
    EXPECT_EQ (table.values[0], 0.015848933f);
    EXPECT_EQ (table.values[2047], 15.848932f);
}

TEST (DbToGainTable, LookupValuesAtTheEdgesAndOutside)
{
    const DbToGainTable table = filledTable();
    const float inf = std::numeric_limits<float>::infinity();
    // 0 dB lands at 36 * 34.1167 = 1228.2, between two entries, so interpolation leaves it
    // slightly above 1. Minus infinity counts as 0 dB too, giving unity gain rather than silence.
    const struct
    {
        float dB;
        float gain;
    } cases[] = {
        {0.0f, 1.0000007f},                                    // from the table, not exactly 1
        {-36.0f, 0.015848933f},                                // first entry
        {24.0f, 15.848926f},                                   // interpolated, not the last entry
        {24.5f, 16.78804f},                                    // direct power above the range
        {-36.5f, 0.014962357f},                                // direct power below the range
        {std::numeric_limits<float>::quiet_NaN(), 1.0000007f}, // non-finite counts as 0 dB
        {inf, 1.0000007f},
        {-inf, 1.0000007f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dB);
        EXPECT_EQ (table.lookup (c.dB), c.gain);
    }
}

TEST (DbToGainTable, InterpolationStaysCloseToTheExactPower)
{
    const DbToGainTable table = filledTable();
    double worst = 0.0;
    for (int i = 0; i <= 60000; ++i)
    {
        const float dB = -36.0f + static_cast<float> (i) * 0.001f;
        // Float rounding can carry the last step just past 24 dB, where lookup switches to the
        // direct power and nothing is interpolated.
        if (dB > 24.0f)
            break;
        const double exact = std::pow (10.0, static_cast<double> (dB) / 20.0);
        worst = std::max (worst, std::abs (static_cast<double> (table.lookup (dB)) - exact) / exact);
    }
    // Entries lie 60 / 2047 = 0.0293 dB apart, a relative step of 0.00337; a straight line across
    // it errs by about its square over 8, or 1.4e-6.
    EXPECT_LT (worst, 2e-6);
}

TEST (DbToGainTable, UnfilledTableGivesZeroInsideTheRange)
{
    const DbToGainTable table;
    EXPECT_EQ (table.lookup (-36.0f), 0.0f);
    EXPECT_EQ (table.lookup (0.0f), 0.0f);
    EXPECT_EQ (table.lookup (24.0f), 0.0f);
    EXPECT_EQ (table.lookup (30.0f), dbToGainDirect (30.0f));
}

TEST (DbToGainDirect, NonFiniteCountsAsZeroDb)
{
    EXPECT_EQ (dbToGainDirect (std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_EQ (dbToGainDirect (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (dbToGainDirect (-std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (dbToGainDirect (0.0f), 1.0f);
    EXPECT_EQ (dbToGainDirect (-6.0f), static_cast<float> (std::pow (10.0, -0.3)));
}
