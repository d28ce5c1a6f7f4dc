/*
 * Pins down what prepare makes of a StageSettings and what reset leaves untouched. The tests build
 * settings, pass them through preparedCore and read the core's fields directly. The table of
 * derived values expects exact single-precision results at 48 kHz, so reordering the arithmetic in
 * prepare can fail it even if the formula stays mathematically the same. Other tests feed values
 * outside the usable range and expect a defined replacement.
 */
#include "engine/CompressorCore.h"
#include "engine/StagePresets.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();

CompressorCore preparedCore (const StageSettings& settings, double sampleRate = 48000.0)
{
    CompressorCore core;
    core.prepare (EngineSpec{sampleRate, 512, 2}, settings);
    return core;
}

StageSettings defaultSettings()
{
    return StageSettings{};
}

struct DerivedCase
{
    const char* name;
    StageSettings (*make)();
    CoreVariant variant;
    DriveCurve driveCurve;
    // The two ends lie one knee width apart and the factor is 1 / (2 * width). For variMu, -21 to
    // -9 is 12 dB, which gives 1 / 24 = 0.041666668.
    float kneeStart, kneeEnd, kneeFactor;
    float lowRatio, highRatio;
    bool ratioVaries;
    // lowSlope is 1 - 1 / lowRatio, so a ratio of 2 gives 0.5 and a ratio of 20 gives 0.95. The
    // opto value 0.66666663 is one float step below 2 / 3 because 1 / 3 is rounded before the
    // subtraction.
    float lowSlope, invRatioSpan;
    float releaseFast, releaseMid, releaseRange;
    float invHoldRange, blendNorm;
    // One-pole coefficients, exp(-1 / (time * sample rate)): the weight the previous value keeps
    // per sample. A 10 ms time is 480 samples at 48 kHz, hence exp(-1 / 480) = 0.99791884. A
    // coefficient of 0 keeps nothing, so the value follows its input at once.
    float attackCoef, releaseCoef, peakCoef, rmsCoef, holdCoef, makeupCoef, idleCoef;
};

// Entries are positional and many neighbours are floats, so two swapped values would still
// compile. Keep them in the order of DerivedCase.
const DerivedCase derivedCases[] = {
    {"variMu",
     variMuStageSettings,
     CoreVariant::variMu,
     DriveCurve::power,
     -21.0f,
     -9.0f,
     0.041666668f,
     2.0f,
     3.0f,
     true,
     0.5f,
     0.16666667f,
     325.0f,
     325.0f,
     4175.0f,
     0.125f,
     1.0f,
     0.93291199f,
     0.99993593f,
     0.99584198f,
     0.99791884f,
     0.99998331f,
     0.99991667f,
     0.99791884f},
    {"opto",
     optoStageSettings,
     CoreVariant::opto,
     DriveCurve::square,
     -17.0f,
     -11.0f,
     0.083333336f,
     3.0f,
     3.0f,
     false,
     0.66666663f,
     0.16666667f,
     60.0f,
     1500.0f,
     4500.0f,
     0.083333336f,
     1.0f,
     0.99791884f,
     0.99965286f,
     0.99739921f,
     0.0f,
     0.99998611f,
     0.99994045f,
     0.99791884f},
    {"fet",
     fetStageSettings,
     CoreVariant::fet,
     DriveCurve::square,
     -12.0f,
     -10.0f,
     0.25f,
     20.0f,
     20.0f,
     false,
     0.95f,
     0.16666667f,
     80.0f,
     80.0f,
     0.0f,
     0.083333336f,
     1.0f,
     0.90107512f,
     0.99973965f,
     0.98963737f,
     0.0f,
     0.99973965f,
     0.99986112f,
     0.99791884f},
    {"default",
     defaultSettings,
     CoreVariant::generic,
     DriveCurve::square,
     -21.0f,
     -15.0f,
     0.083333336f,
     2.0f,
     2.0f,
     false,
     0.5f,
     0.16666667f,
     100.0f,
     100.0f,
     0.0f,
     0.083333336f,
     1.0f,
     0.99791884f,
     0.99979168f,
     0.99584198f,
     0.0f,
     0.99991667f,
     0.99986112f,
     0.99791884f},
};
} // namespace

TEST (CompressorCoreConfig, DerivedValuesAt48k)
{
    for (const auto& c : derivedCases)
    {
        SCOPED_TRACE (c.name);
        const CompressorCore core = preparedCore (c.make());
        EXPECT_EQ (core.variant, c.variant);
        EXPECT_EQ (core.driveCurve, c.driveCurve);
        EXPECT_EQ (core.kneeStart, c.kneeStart);
        EXPECT_EQ (core.kneeEnd, c.kneeEnd);
        EXPECT_EQ (core.kneeFactor, c.kneeFactor);
        EXPECT_EQ (core.lowRatio, c.lowRatio);
        EXPECT_EQ (core.highRatio, c.highRatio);
        EXPECT_EQ (core.ratioVaries, c.ratioVaries);
        EXPECT_EQ (core.lowSlope, c.lowSlope);
        EXPECT_EQ (core.invRatioSpan, c.invRatioSpan);
        EXPECT_EQ (core.releaseFast, c.releaseFast);
        EXPECT_EQ (core.releaseMid, c.releaseMid);
        EXPECT_EQ (core.releaseRange, c.releaseRange);
        EXPECT_EQ (core.invHoldRange, c.invHoldRange);
        EXPECT_EQ (core.blendNorm, c.blendNorm);
        EXPECT_EQ (core.attackCoef, c.attackCoef);
        EXPECT_EQ (core.releaseCoef, c.releaseCoef);
        EXPECT_EQ (core.peakCoef, c.peakCoef);
        EXPECT_EQ (core.rmsCoef, c.rmsCoef);
        EXPECT_EQ (core.holdCoef, c.holdCoef);
        EXPECT_EQ (core.makeupCoef, c.makeupCoef);
        EXPECT_EQ (core.idleCoef, c.idleCoef);
    }
}

TEST (CompressorCoreConfig, UnusableSampleRateCountsAs48k)
{
    // NaN is listed besides 0 and a negative rate because it compares false with everything, so a
    // plain test such as rate <= 0 would let it through.
    for (const double rate : {0.0, -44100.0, static_cast<double> (nanValue)})
    {
        SCOPED_TRACE (rate);
        const CompressorCore core = preparedCore (defaultSettings(), rate);
        EXPECT_EQ (core.sampleRate, 48000.0);
        EXPECT_EQ (core.idleCoef, 0.99791884f);
    }
}

TEST (CompressorCoreConfig, OutOfRangeSettingsAreClamped)
{
    {
        SCOPED_TRACE ("hard knee");
        // The usual 1 / (2 * width) would divide by zero at width 0 and turn negative at -3, so
        // both widths give factor 0 with the knee collapsed onto the threshold.
        for (const float kneeDb : {0.0f, -3.0f})
        {
            StageSettings s;
            s.kneeDb = kneeDb;
            const CompressorCore core = preparedCore (s);
            EXPECT_TRUE (core.hardKnee);
            EXPECT_EQ (core.kneeFactor, 0.0f);
            EXPECT_EQ (core.kneeStart, core.threshold);
            EXPECT_EQ (core.kneeEnd, core.threshold);
        }
    }
    {
        SCOPED_TRACE ("ratio below 1 gives no reduction");
        StageSettings s;
        // Taken as it stands, 0.5 would give a slope of 1 - 1 / 0.5 = -1 and raise the level.
        // Lifted to 1 the slope is 0, so not even a 20 dB level is reduced.
        s.ratioLow = 0.5f;
        CompressorCore core = preparedCore (s);
        EXPECT_EQ (core.lowRatio, 1.0f);
        EXPECT_EQ (core.lowSlope, 0.0f);
        EXPECT_EQ (core.computeGain (20.0f, 1.0f), 0.0f);
    }
    {
        SCOPED_TRACE ("high ratio below low ratio");
        StageSettings s;
        s.ratioLow = 4.0f;
        s.ratioHigh = 3.0f;
        const CompressorCore core = preparedCore (s);
        EXPECT_EQ (core.highRatio, 4.0f);
        EXPECT_FALSE (core.ratioVaries);
    }
    {
        SCOPED_TRACE ("ratio movement of 1e-6 or less");
        StageSettings s;
        s.ratioLow = 1.0f;
        // The nearest float is about 1.00000095, so the range is near 9.5e-7 and stays under the
        // limit. The ASSERT guards this; with a wider range the check on ratioVaries would not
        // test the limit at all.
        s.ratioHigh = 1.000001f;
        const CompressorCore core = preparedCore (s);
        ASSERT_LE (core.ratioRange, 1e-6f);
        EXPECT_FALSE (core.ratioVaries);
    }
    {
        SCOPED_TRACE ("no blend weights");
        StageSettings s;
        // The negative weight counts as 0, so both weights sum to 0. The divisor is then held at
        // 1e-6, which keeps blendNorm finite at about one million.
        s.rmsWeight = 0.0f;
        s.peakWeight = -1.0f;
        const CompressorCore core = preparedCore (s);
        EXPECT_EQ (core.peakBlend, 0.0f);
        EXPECT_EQ (core.blendNorm, 1.0f / 1e-6f);
    }
    {
        SCOPED_TRACE ("threshold and drive not finite or negative");
        StageSettings s;
        s.thresholdDb = nanValue;
        s.maxDriveDb = nanValue;
        EXPECT_EQ (preparedCore (s).threshold, -18.0f);
        EXPECT_EQ (preparedCore (s).maxDrive, 0.0f);
        s.maxDriveDb = -5.0f;
        EXPECT_EQ (preparedCore (s).maxDrive, 0.0f);
    }
    {
        SCOPED_TRACE ("zero and negative times follow at once");
        StageSettings s;
        // Put into the exponential, a negative time would give a coefficient above 1, and the
        // smoothed value would grow without bound. Both times end as coefficient 0 instead.
        s.attackMs = 0.0f;
        s.releaseMs = -10.0f;
        const CompressorCore core = preparedCore (s);
        EXPECT_EQ (core.attackCoef, 0.0f);
        EXPECT_EQ (core.releaseFast, 0.0f);
        EXPECT_EQ (core.releaseCoef, 0.0f);
    }
}

TEST (CompressorCoreConfig, DriveCurveFromExponent)
{
    const struct
    {
        float exponent;
        DriveCurve curve;
        // The exponent is limited to at least 1, so 0.5 is stored as 1 and is linear. 2.0000005 is
        // close enough to 2 to select the square curve, yet it is stored unrounded.
        float clamped;
    } cases[] = {
        {0.5f, DriveCurve::linear, 1.0f},
        {1.0f, DriveCurve::linear, 1.0f},
        {2.0000005f, DriveCurve::square, 2.0000005f},
        {1.5f, DriveCurve::power, 1.5f},
        {2.2f, DriveCurve::power, 2.2f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.exponent);
        StageSettings s;
        s.driveCurveExponent = c.exponent;
        const CompressorCore core = preparedCore (s);
        EXPECT_EQ (core.driveCurve, c.curve);
        EXPECT_EQ (core.curveExponent, c.clamped);
    }
}

TEST (CompressorCoreConfig, VariantFromDetectorAndFlags)
{
    const struct
    {
        // A specialised routine needs an exact match of all three inputs. Peak with both flags set
        // fits neither opto nor fet and falls to generic, as does a mode outside the enumerators.
        DetectorMode mode;
        bool programDependent;
        bool saturate;
        CoreVariant variant;
    } cases[] = {
        {DetectorMode::blend, true, false, CoreVariant::variMu},
        {DetectorMode::peak, true, false, CoreVariant::opto},
        {DetectorMode::peak, false, true, CoreVariant::fet},
        {DetectorMode::peak, true, true, CoreVariant::generic},
        {DetectorMode::peak, false, false, CoreVariant::generic},
        {DetectorMode::blend, false, true, CoreVariant::generic},
        {DetectorMode::rms, true, false, CoreVariant::generic},
        {DetectorMode::rms, false, true, CoreVariant::generic},
        {static_cast<DetectorMode> (7), true, false, CoreVariant::generic},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << static_cast<int> (c.mode) << " " << c.programDependent << " " << c.saturate);
        StageSettings s;
        s.detectorMode = c.mode;
        s.programDependentRelease = c.programDependent;
        s.saturate = c.saturate;
        EXPECT_EQ (preparedCore (s).variant, c.variant);
    }
}

TEST (CompressorCoreConfig, ResetClearsStateAndKeepsConfiguration)
{
    CompressorCore core = preparedCore (variMuStageSettings());
    float l = 0.0f;
    float r = 0.0f;
    // Moves the state away from its resting values first; otherwise the checks for zero after
    // reset could pass without reset doing anything.
    for (int i = 0; i < 100; ++i)
        core.processSample (0.9f, -0.8f, 1.0f, l, r);
    ASSERT_GT (core.reductionDb, 0.0f);

    core.reset();
    EXPECT_EQ (core.meanSquare, 0.0f);
    EXPECT_EQ (core.peakEnv, 0.0f);
    EXPECT_EQ (core.reductionDb, 0.0f);
    EXPECT_EQ (core.holdDb, 0.0f);
    EXPECT_EQ (core.makeupDb, 0.0f);
    EXPECT_EQ (core.detectorEnv, 0.0f);
    EXPECT_EQ (core.detectorInput, 0.0f);
    EXPECT_EQ (core.levelDb, -120.0f);
    EXPECT_EQ (core.reductionOutDb, 0.0f);
    EXPECT_EQ (core.makeupOutDb, 0.0f);
    // The variant, the coefficients and the gain table come from prepare and must survive, so that
    // processing can continue after reset without preparing again.
    EXPECT_EQ (core.variant, CoreVariant::variMu);
    EXPECT_EQ (core.attackCoef, 0.93291199f);
    EXPECT_EQ (core.gainTable.indexScale, 34.116665f);
}
