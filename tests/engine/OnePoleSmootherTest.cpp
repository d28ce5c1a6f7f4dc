/*
 * Checks a smoother that closes a fixed fraction of the gap to its target on each step. prepare
 * turns rate and time into the coefficient, setTarget moves the goal, and getNextValue makes one
 * step; setCurrentAndTarget skips the ramp.
 */
#include "engine/OnePoleSmoother.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
OnePoleSmoother preparedSmoother (double rate, float ms, float start)
{
    OnePoleSmoother s;
    s.prepare (rate, ms);
    s.setCurrentAndTarget (start);
    return s;
}

constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();
constexpr float infValue = std::numeric_limits<float>::infinity();
} // namespace

TEST (OnePoleSmoother, CoefficientsAtCommonRates)
{
    // The coefficient is exp(-1 / (seconds * rate)): 20 ms at 48 kHz is 960 samples, giving
    // 0.9989589. A rate that is zero, negative or NaN is treated as 48 kHz, and such a time gives
    // 0.
    const struct
    {
        double rate;
        float ms;
        float coefficient;
    } cases[] = {
        {44100.0, 20.0f, 0.9988669f},  {48000.0, 20.0f, 0.9989589f}, {96000.0, 20.0f, 0.9994793f},
        {48000.0, 10.0f, 0.9979188f},  {0.0, 10.0f, 0.9979188f},     {-44100.0, 10.0f, 0.9979188f},
        {nanValue, 10.0f, 0.9979188f}, {48000.0, 0.0f, 0.0f},        {48000.0, -5.0f, 0.0f},
        {48000.0, nanValue, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.ms << " ms");
        OnePoleSmoother s;
        s.prepare (c.rate, c.ms);
        // The values are known to seven digits.
        EXPECT_NEAR (s.coefficient, c.coefficient, 1e-7f);
        EXPECT_GT (s.sampleRate, 0.0);
    }
}

TEST (OnePoleSmoother, WithoutCoefficientFollowsTheTargetAtOnce)
{
    // A coefficient of 0 keeps nothing of the old value, so one step reaches the target.
    OnePoleSmoother never;
    never.setTarget (3.5f);
    EXPECT_EQ (never.getNextValue(), 3.5f);
    EXPECT_EQ (never.current, 3.5f);

    OnePoleSmoother zeroTime = preparedSmoother (48000.0, 0.0f, 1.0f);
    zeroTime.setTarget (-2.0f);
    EXPECT_EQ (zeroTime.getNextValue(), -2.0f);
}

TEST (OnePoleSmoother, FirstStepsFromZeroTowardsOne)
{
    OnePoleSmoother s = preparedSmoother (48000.0, 20.0f, 0.0f);
    s.setTarget (1.0f);
    // The first step covers 1 - 0.9989589 of the distance, the second the same share of what is
    // left.
    EXPECT_EQ (s.getNextValue(), 0.0010411143f);
    EXPECT_EQ (s.getNextValue(), 0.0020811446f);
}

TEST (OnePoleSmoother, SnapsToZeroOnStep15474)
{
    OnePoleSmoother s = preparedSmoother (48000.0, 20.0f, 1.0f);
    s.setTarget (0.0f);
    int step = 0;
    float v = 1.0f;
    while (v != 0.0f && step < 100000)
    {
        v = s.getNextValue();
        ++step;
    }
    // exp(-15474 / 960) is about 1e-7, small enough to be set to exactly 0 rather than fade
    // through ever smaller floats.
    EXPECT_EQ (step, 15474);
    EXPECT_EQ (s.current, 0.0f);
}

TEST (OnePoleSmoother, SettlesShortOfTargetsAwayFromZero)
{
    const struct
    {
        float target;
        float settled;
    } cases[] = {{1.0f, 0.99997139f}, {24.0f, 23.998627f}};
    // Near the target a step gets too small to change the float: at 1 the gap of 2.86e-5 times
    // 0.00104 is 3e-8, half the float spacing just below 1.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        OnePoleSmoother s = preparedSmoother (48000.0, 20.0f, 0.0f);
        s.setTarget (c.target);
        for (int i = 0; i < 200000; ++i)
            s.getNextValue();
        EXPECT_EQ (s.current, c.settled);
        // Stalled for good: more steps change nothing.
        EXPECT_EQ (s.getNextValue(), c.settled);
    }
}

TEST (OnePoleSmoother, NonFiniteValuesAreRefused)
{
    OnePoleSmoother s = preparedSmoother (48000.0, 20.0f, 0.5f);
    // A bad target is ignored and the old one kept, whereas setCurrentAndTarget replaces a bad
    // value with 0.
    for (const float bad : {nanValue, infValue, -infValue})
    {
        s.setTarget (bad);
        EXPECT_EQ (s.target, 0.5f);
    }
    s.setCurrentAndTarget (nanValue);
    EXPECT_EQ (s.current, 0.0f);
    EXPECT_EQ (s.target, 0.0f);
    s.setCurrentAndTarget (infValue);
    EXPECT_EQ (s.current, 0.0f);
}

TEST (OnePoleSmoother, PrepareKeepsValueAndTarget)
{
    OnePoleSmoother s = preparedSmoother (48000.0, 20.0f, 0.25f);
    s.setTarget (0.75f);
    // Changing the rate must not cause a jump in the middle of a ramp.
    s.prepare (96000.0, 10.0f);
    EXPECT_EQ (s.current, 0.25f);
    EXPECT_EQ (s.target, 0.75f);
}
