#include "TestSignals.h"

#include "engine/CompressorCore.h"
#include "engine/StagePresets.h"

#include <gtest/gtest.h>

#include <cmath>

using vela_test::bitsOf;

namespace
{
StageSettings hardKneeOpto()
{
    StageSettings s = optoStageSettings();
    s.kneeDb = 0.0f;
    return s;
}

StageSettings enormousDrive()
{
    StageSettings s = fetStageSettings();
    s.maxDriveDb = 400.0f;
    return s;
}
} // namespace

// The stage skips the logarithm for envelopes under the quiet limit and takes a wanted
// reduction of exactly 0 instead. Every envelope up to the limit, the limit's own float
// and its neighbours included, must give that 0 by the full computation too.
TEST (QuietLimit, EnvelopesUnderTheLimitWantNoReduction)
{
    const struct
    {
        const char* name;
        StageSettings (*make)();
    } cases[] = {
        {"variMu", variMuStageSettings},
        {"opto", optoStageSettings},
        {"fet", fetStageSettings},
        {"opto with a hard knee", hardKneeOpto},
    };
    for (const auto& c : cases)
    {
        for (const float amount : {1.1e-6f, 0.05f, 0.35f, 0.5f, 0.77f, 1.0f})
        {
            SCOPED_TRACE (testing::Message() << c.name << " at amount " << amount);
            CompressorCore core;
            core.prepare (EngineSpec{48000.0, 512, 2}, c.make());
            core.driveFor (amount);
            const float limit = core.quietEnvelope;
            ASSERT_GT (limit, 0.0f);

            const auto wanted = [&] (float envelope)
            {
                const auto level = static_cast<float> (
                    20.0 * static_cast<double> (std::log10 (std::max (1e-12f, envelope))));
                return core.gainForCleanInputs (level, amount);
            };
            // Close under the limit, float by float.
            float envelope = limit;
            for (int k = 0; k < 20000; ++k)
            {
                ASSERT_EQ (bitsOf (wanted (envelope)), bitsOf (0.0f)) << "envelope " << envelope;
                envelope = std::nextafter (envelope, 0.0f);
            }
            // And spread over everything below it, down to silence.
            for (float e = limit; e > 1e-30f; e *= 0.73f)
                ASSERT_EQ (bitsOf (wanted (e)), bitsOf (0.0f)) << "envelope " << e;
            EXPECT_EQ (bitsOf (wanted (0.0f)), bitsOf (0.0f));
            // The margin is small: a little above the knee edge reduction begins.
            EXPECT_GT (wanted (limit * 1.2f), 0.0f);
        }
    }
}

TEST (QuietLimit, NoLimitWhereTheFloorOfTheLogarithmWouldHideLevels)
{
    CompressorCore core;
    core.prepare (EngineSpec{48000.0, 512, 2}, enormousDrive());
    core.driveFor (1.0f);
    EXPECT_LT (core.quietEnvelope, 0.0f);

    StageSettings noSlope = optoStageSettings();
    noSlope.ratioLow = 1.0f;
    noSlope.ratioHigh = 1.0f;
    core.prepare (EngineSpec{48000.0, 512, 2}, noSlope);
    core.driveFor (0.5f);
    EXPECT_LT (core.quietEnvelope, 0.0f);
}
