/*
 * Feeds the compressor core's calculations one at a time and compares the results with worked
 * numbers. A level and an amount go through drive, knee and ratio to a gain reduction; an input
 * sample goes through the detector to a level; reduction and hold set the release time. The last
 * test runs whole samples instead, to see the detector recover.
 */
#include "engine/CompressorCore.h"
#include "engine/StagePresets.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();
constexpr float infValue = std::numeric_limits<float>::infinity();

CompressorCore preparedCore (const StageSettings& settings)
{
    CompressorCore core;
    core.prepare (EngineSpec{48000.0, 512, 2}, settings);
    return core;
}
} // namespace

TEST (GainComputer, WorkedValues)
{
    // Amounts are limited to 0..1 and a NaN amount counts as 0, so the last two rows agree. Drive
    // deepens the reduction: opto at -10 dB goes from 2.67 dB without it to 4.33 dB at amount 0.5.
    const struct
    {
        const char* name;
        StageSettings (*make)();
        float levelDb;
        float amount;
        float gainReductionDb;
    } cases[] = {
        {"variMu inside the knee, moving ratio", variMuStageSettings, -20.0f, 1.0f, 2.958453f},
        {"variMu above the knee, full ratio", variMuStageSettings, -6.0f, 1.0f, 12.666666f},
        {"opto above the knee", optoStageSettings, -10.0f, 0.5f, 4.333333f},
        {"fet above the knee", fetStageSettings, -20.0f, 1.0f, 1.9f},
        {"fet inside the knee", fetStageSettings, -22.0f, 1.0f, 0.2375f},
        {"amount above 1 acts as 1", variMuStageSettings, -20.0f, 1.5f, 2.958453f},
        {"NaN level acts as -120 dB", fetStageSettings, nanValue, 1.0f, 0.0f},
        {"silence", variMuStageSettings, -240.0f, 1.0f, 0.0f},
        {"NaN amount gives no drive", optoStageSettings, -10.0f, nanValue, 2.6666665f},
        {"negative amount gives no drive", optoStageSettings, -10.0f, -3.0f, 2.6666665f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const CompressorCore core = preparedCore (c.make());
        EXPECT_EQ (core.computeGain (c.levelDb, c.amount), c.gainReductionDb);
    }
}

TEST (GainComputer, IntermediateValuesOfTheMovingRatio)
{
    const CompressorCore core = preparedCore (variMuStageSettings());
    // A first pass with the low slope gives a provisional reduction; scaled and clamped, it moves
    // the ratio between lowRatio and lowRatio + ratioRange. At -10 dB, 2.52 dB of reduction gives
    // a ratio of 2.42.
    const float atLowRatio = core.staticCurve (-10.0f, core.lowSlope);
    EXPECT_EQ (atLowRatio, 2.5208335f);
    const float ratio =
        CompressorCore::clamp01 (atLowRatio * core.invRatioSpan) * core.ratioRange + core.lowRatio;
    EXPECT_EQ (ratio, 2.4201388f);
}

TEST (GainComputer, VariMuDriveAtHalfAmount)
{
    const CompressorCore core = preparedCore (variMuStageSettings());
    EXPECT_EQ (core.driveShape (0.5f) * core.maxDrive, 2.1763763f);
}

TEST (GainComputer, KneeEdges)
{
    const CompressorCore soft = preparedCore (optoStageSettings());
    EXPECT_EQ (soft.staticCurve (soft.kneeStart, soft.lowSlope), 0.0f);
    EXPECT_EQ (soft.staticCurve (soft.kneeEnd, soft.lowSlope),
               (soft.kneeEnd - soft.threshold) * soft.lowSlope);
    // The quadratic meets the line at both edges: just inside stays close to it.
    EXPECT_NEAR (soft.staticCurve (soft.kneeEnd - 1e-4f, soft.lowSlope), 2.0f, 1e-3f);
    // A slope of zero or less means no reduction, even well above the threshold.
    EXPECT_EQ (soft.staticCurve (0.0f, 0.0f), 0.0f);
    EXPECT_EQ (soft.staticCurve (0.0f, -0.5f), 0.0f);

    StageSettings s;
    s.kneeDb = 0.0f;
    const CompressorCore hard = preparedCore (s);
    EXPECT_EQ (hard.staticCurve (hard.threshold, hard.lowSlope), 0.0f);
    // With no knee the line starts at the threshold: 4 dB above it at slope 0.5 gives 2 dB.
    EXPECT_EQ (hard.staticCurve (hard.threshold + 4.0f, hard.lowSlope), 2.0f);
}

TEST (GainComputer, ProgramDependentReleaseWorkedValues)
{
    // Release lengthens as reduction falls below the hold: variMu with a 4 dB hold goes from 325
    // ms at 4 dB to about 1891 ms at 1 dB.
    const struct
    {
        const char* name;
        StageSettings (*make)();
        float reductionDb;
        float holdDb;
        float releaseMs;
    } cases[] = {
        {"variMu below its hold", variMuStageSettings, 1.0f, 4.0f, 1890.625f},
        {"variMu at its hold", variMuStageSettings, 4.0f, 4.0f, 325.0f},
        {"variMu far below a deep hold", variMuStageSettings, 0.0f, 10.0f, 4500.0f},
        {"opto below its hold", optoStageSettings, 1.0f, 4.0f, 2265.0f},
        {"opto without hold", optoStageSettings, 0.0f, 0.0f, 1500.0f},
        {"fixed release ignores the state", fetStageSettings, 1.0f, 4.0f, 80.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CompressorCore core = preparedCore (c.make());
        core.reductionDb = c.reductionDb;
        core.holdDb = c.holdDb;
        EXPECT_EQ (core.programDependentRelease(), c.releaseMs);
    }
}

TEST (GainComputer, DetectorLevels)
{
    CompressorCore peak = preparedCore (optoStageSettings());
    // The peak jumps to a louder sample at once, then decays by peakCoef per sample, so 0.1 does
    // not pull it straight down.
    peak.updatePeakDetector (0.5f);
    EXPECT_EQ (peak.peakEnv, 0.5f);
    // log10 is taken in float and scaled in double; the same mix of types is needed to match the
    // last bit.
    EXPECT_EQ (peak.levelDb, static_cast<float> (20.0 * static_cast<double> (std::log10 (0.5f))));
    peak.updatePeakDetector (0.1f);
    EXPECT_EQ (peak.peakEnv, 0.5f * peak.peakCoef);

    for (const float bad : {nanValue, infValue, -infValue})
    {
        CompressorCore fresh = preparedCore (optoStageSettings());
        fresh.updatePeakDetector (bad);
        EXPECT_EQ (fresh.peakEnv, 0.0f);
        // A bad sample counts as silence, for which the level stops at -240 dB instead of minus
        // infinity.
        EXPECT_EQ (fresh.levelDb, -240.0f);
    }

    CompressorCore blend = preparedCore (variMuStageSettings());
    // One step from a mean square of 0 leaves just the new sample's share, so the expected RMS is
    // sqrt(1 - rmsCoef).
    blend.detectorInput = 1.0f;
    blend.detectorStep();
    const float rms = std::sqrt ((1.0f - blend.rmsCoef) * 1.0f);
    EXPECT_EQ (blend.detectorEnv, (rms * blend.rmsBlend + 1.0f * blend.peakBlend) * blend.blendNorm);

    StageSettings rmsOnly;
    rmsOnly.detectorMode = DetectorMode::rms;
    rmsOnly.rmsWindowMs = 10.0f;
    CompressorCore rmsCore = preparedCore (rmsOnly);
    rmsCore.detectorInput = 0.5f;
    rmsCore.detectorStep();
    EXPECT_EQ (rmsCore.meanSquare, ((1.0f - rmsCore.rmsCoef) * 0.5f) * 0.5f);
    EXPECT_EQ (rmsCore.peakEnv, 0.0f);
}

// One huge but finite sample used to leave the mean square at infinity for good,
// which silenced the RMS part of the detector until the next reset.
TEST (GainComputer, HugeSampleDoesNotDisableTheRmsDetector)
{
    for (const DetectorMode mode : {DetectorMode::blend, DetectorMode::rms})
    {
        SCOPED_TRACE (static_cast<int> (mode));
        StageSettings s = variMuStageSettings();
        s.detectorMode = mode;
        CompressorCore core = preparedCore (s);
        float l = 0.0f;
        float r = 0.0f;
        // 1e30 squared is 1e60, far beyond the float maximum of about 3.4e38. The channels have
        // opposite signs, so a detector that added them would read silence.
        core.processSample (1e30f, -1e30f, 1.0f, l, r);
        EXPECT_TRUE (std::isfinite (core.meanSquare));
        // One second at about -6 dB gives the mean square time to recover before the level is
        // read.
        for (int i = 0; i < 48000; ++i)
            core.processSample (0.5f, -0.5f, 1.0f, l, r);
        EXPECT_TRUE (std::isfinite (core.meanSquare));
        EXPECT_GT (core.levelDb, -10.0f);
        EXPECT_GT (core.reductionDb, 3.0f);
        EXPECT_LT (std::abs (l), 0.5f);
    }
}
