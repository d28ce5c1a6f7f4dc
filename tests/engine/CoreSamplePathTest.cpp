/*
 * Checks what the core does to single samples, mainly by running two cores in step. Both start as
 * copies of one prepared core and get the same signal and amount; after each sample their outputs
 * and stored state must agree bit for bit. One pairing sets a specialised routine against the
 * generic one, the other sets the core against the plain transcription in ReferenceCore. The later
 * tests set up or settle a single core and check the idle path, attack, release, saturation and
 * make-up against worked values.
 */
#include "CoreStateCompare.h"
#include "ReferenceCore.h"
#include "TestSignals.h"

#include "engine/CompressorCore.h"
#include "engine/StagePresets.h"

#include <gtest/gtest.h>

#include <limits>

using vela_test::bitsOf;

namespace
{
constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();
constexpr float infValue = std::numeric_limits<float>::infinity();

CompressorCore preparedCore (const StageSettings& settings, double sampleRate = 48000.0)
{
    CompressorCore core;
    core.prepare (EngineSpec{sampleRate, 512, 2}, settings);
    return core;
}

// The amount a stage would feed: glides in, settles, jumps, dips to idle, and now and
// then is not finite.
float amountAt (size_t i)
{
    // Eight phases of 6000 samples make a cycle of 48000, so a run of runLength passes through it
    // twice, the second time with state left by the first.
    const size_t phase = (i / 6000) % 8;
    const float ramp = static_cast<float> (i % 6000) / 6000.0f;
    switch (phase)
    {
        case 0:
            return ramp;
        case 1:
            return 0.5f;
        case 2:
            return 1.0f;
        case 3:
            // Both values take the idle path, since 1e-6 itself still counts as idle. State built
            // up in the phases before decays here.
            return (i % 6000) < 3000 ? 0.0f : 1e-6f;
        case 4:
            return 0.25f;
        case 5:
            return (i % 997) == 0 ? nanValue : 0.8f;
        case 6:
            // The next float above 1e-6f, so the full path runs with almost no amount.
            return 1.0000001e-6f;
        default:
            return 0.35f;
    }
}

// Noise bursts with a few samples that no host should send but some do.
vela_test::StereoSignal testSignal (size_t numSamples)
{
    auto s = vela_test::makeNoiseBursts (numSamples);
    const float oddities[] = {nanValue, infValue, -infValue, 1e30f, -3.0f, 0.0f};
    for (size_t k = 0; k < 6; ++k)
    {
        // The odd samples land at 7001, 16974, 26947 and so on, all in phases where the amount is
        // above the idle limit. The right channel gets them one sample later and in reverse order,
        // so the two channels are not hit at the same moment.
        const size_t at = 7001 + k * 9973;
        if (at < numSamples)
        {
            s.left[at] = oddities[k];
            s.right[at + 1] = oddities[5 - k];
        }
    }
    return s;
}

// Runs two cores side by side on the same input and stops at the first sample where
// their outputs or stored values differ in any bit.
template <typename StepA, typename StepB>
void expectIdenticalRuns (CompressorCore& a, CompressorCore& b, StepA stepA, StepB stepB, size_t numSamples)
{
    const auto signal = testSignal (numSamples);
    for (size_t i = 0; i < numSamples; ++i)
    {
        const float amount = amountAt (i);
        float al = 0.0f, ar = 0.0f, bl = 0.0f, br = 0.0f;
        stepA (a, signal.left[i], signal.right[i], amount, al, ar);
        stepB (b, signal.left[i], signal.right[i], amount, bl, br);
        const bool same =
            bitsOf (al) == bitsOf (bl) && bitsOf (ar) == bitsOf (br) && vela_test::sameState (a, b);
        // Checking a for clean values is enough, because its state has just been found identical
        // to that of b.
        if (!same || !vela_test::stateIsClean (a) || !std::isfinite (al) || !std::isfinite (ar))
        {
            ADD_FAILURE() << "first difference or unclean value at sample " << i << ": out " << al << "/"
                          << bl << ", " << ar << "/" << br << ", reduction " << a.reductionDb << "/"
                          << b.reductionDb;
            return;
        }
    }
}

void stepCore (CompressorCore& core, float l, float r, float amount, float& outL, float& outR)
{
    core.processSample (l, r, amount, outL, outR);
}

void stepReference (CompressorCore& core, float l, float r, float amount, float& outL, float& outR)
{
    // The wrapper lasts for one sample only, so envelopes and smoothed values have to live in the
    // core, where the comparison reads them.
    vela_test::ReferenceCore{core}.process (l, r, amount, outL, outR);
}

StageSettings rmsSettings()
{
    StageSettings s;
    s.detectorMode = DetectorMode::rms;
    s.rmsWindowMs = 30.0f;
    s.makeupShare = 0.5f;
    return s;
}

StageSettings everythingOnSettings()
{
    // Starts from variMu for its program-dependent release and moving ratio. Peak detection
    // together with saturation then fits no specialised routine, so the generic one has to handle
    // a mixture no preset uses.
    StageSettings s = variMuStageSettings();
    s.detectorMode = DetectorMode::peak;
    s.saturate = true;
    s.saturationAmount = 0.3f;
    s.saturationLimit = 1.5f;
    s.driveCurveExponent = 1.0f;
    s.kneeDb = 0.0f;
    return s;
}

StageSettings defaultSettings()
{
    return StageSettings{};
}

const struct
{
    const char* name;
    StageSettings (*make)();
} routineCases[] = {
    {"variMu", variMuStageSettings},
    {"opto", optoStageSettings},
    {"fet", fetStageSettings},
    {"default", defaultSettings},
    {"rms", rmsSettings},
    {"peak, hard knee, linear drive, saturating with program-dependent release", everythingOnSettings},
};

constexpr size_t runLength = 48000 * 2;
} // namespace

TEST (CoreSamplePath, SpecialisedRoutinesMatchGenericBitForBit)
{
    for (const auto& c : routineCases)
    {
        SCOPED_TRACE (c.name);
        CompressorCore specialised = preparedCore (c.make());
        CompressorCore generic = specialised;
        // The variant field picks the routine, so overwriting it after the copy changes the path
        // and leaves the coefficients alone. For settings that are generic already, both cores run
        // the same code.
        generic.variant = CoreVariant::generic;
        expectIdenticalRuns (specialised, generic, stepCore, stepCore, runLength);
    }
}

TEST (CoreSamplePath, MatchesPlainTranscriptionBitForBit)
{
    for (const double rate : {48000.0, 44100.0})
    {
        for (const auto& c : routineCases)
        {
            SCOPED_TRACE (testing::Message() << c.name << " at " << rate);
            CompressorCore optimised = preparedCore (c.make(), rate);
            CompressorCore reference = optimised;
            expectIdenticalRuns (optimised, reference, stepCore, stepReference, runLength);
        }
    }
}

TEST (CoreSamplePath, NonFiniteSamplesBecomeZeroOnBothPaths)
{
    for (const float amount : {1.0f, 0.0f})
    {
        for (const auto& c : routineCases)
        {
            SCOPED_TRACE (testing::Message() << c.name << " amount " << amount);
            CompressorCore core = preparedCore (c.make());
            // Starting from 1 shows that the outputs were really written. The bit comparison also
            // demands +0, which == would not tell from -0.
            float l = 1.0f;
            float r = 1.0f;
            core.processSample (nanValue, infValue, amount, l, r);
            EXPECT_EQ (bitsOf (l), bitsOf (0.0f));
            EXPECT_EQ (bitsOf (r), bitsOf (0.0f));
            EXPECT_EQ (core.detectorInput, 0.0f);
            core.processSample (-infValue, 0.25f, amount, l, r);
            EXPECT_EQ (l, 0.0f);
            // The infinite left sample counts as 0 and the detector takes 0.25 from the right
            // channel, not the mean of 0.125.
            EXPECT_EQ (core.detectorInput, 0.25f);
            EXPECT_TRUE (vela_test::stateIsClean (core));
        }
    }
}

TEST (CoreSamplePath, IdlePathOnlyDecays)
{
    const struct
    {
        const char* name;
        float amount;
        bool idle;
    } cases[] = {
        {"exactly 1e-6", 1e-6f, true},
        {"zero", 0.0f, true},
        {"NaN", nanValue, true},
        {"infinite", infValue, true},
        {"just above 1e-6", 1.0000001e-6f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CompressorCore core = preparedCore (optoStageSettings());
        // Preset state makes the decay visible: one idle step multiplies each value by 0.99791884,
        // so 6 becomes about 5.9875. Had the input of 0.75 reached the detector, peakEnv would
        // have risen instead.
        core.reductionDb = 6.0f;
        core.holdDb = 6.0f;
        core.peakEnv = 0.1f;
        float l = 0.0f;
        float r = 0.0f;
        core.processSample (0.75f, -0.5f, c.amount, l, r);
        if (c.idle)
        {
            EXPECT_EQ (core.reductionDb, 6.0f * 0.99791884f);
            EXPECT_EQ (core.reductionOutDb, 6.0f * 0.99791884f);
            EXPECT_EQ (core.holdDb, 6.0f * 0.99791884f);
            EXPECT_EQ (core.peakEnv, 0.1f * 0.99791884f);
            EXPECT_EQ (core.detectorEnv, core.peakEnv);
            EXPECT_EQ (l, 0.75f);
            EXPECT_EQ (r, -0.5f);
        }
        else
        {
            // The input entered the detector and the gain stage ran.
            EXPECT_EQ (core.peakEnv, 0.75f);
            // The amount is tiny, but the preset reduction of 6 dB is still being released, so the
            // output differs clearly from the input.
            EXPECT_NE (l, 0.75f);
        }
    }
}

TEST (CoreSamplePath, AttackFromRestAndLengtheningOptoRelease)
{
    CompressorCore core = preparedCore (optoStageSettings());
    float l = 0.0f;
    float r = 0.0f;
    core.processSample (0.5f, 0.5f, 1.0f, l, r);
    // levelDb holds the level this sample was judged by, so the target can be computed again. From
    // a reduction of 0 the first step covers 1 - attackCoef of the way to it.
    const float target = core.computeGain (core.levelDb, 1.0f);
    EXPECT_EQ (core.reductionDb, (1.0f - core.attackCoef) * target);

    for (int i = 0; i < 48000; ++i)
        core.processSample (0.5f, 0.5f, 1.0f, l, r);
    ASSERT_GT (core.reductionDb, 5.0f);

    // At its hold level the release starts at the fast time, then lengthens as it falls.
    EXPECT_NEAR (core.programDependentRelease(), 60.0f, 0.1f);
    float previous = 0.0f;
    for (int i = 0; i < 24000; ++i)
    {
        const float releaseMs = core.programDependentRelease();
        // With silent input the reduction falls away from its hold level, and the release time may
        // only grow as it does.
        ASSERT_GE (releaseMs, previous) << "at sample " << i;
        previous = releaseMs;
        core.processSample (0.0f, 0.0f, 1.0f, l, r);
    }
    EXPECT_GT (previous, 1000.0f);
}

TEST (CoreSamplePath, FetSaturationThroughUnityGains)
{
    CompressorCore core = preparedCore (fetStageSettings());
    const float unity = core.dbToGain (0.0f);
    const struct
    {
        float in;
        float out;
    } cases[] = {{1.0f, 0.8f}, {1.5f, 0.825f}, {2.0f, 0.4f}, {3.0f, 0.4f}, {-3.0f, -0.4f}, {0.0f, 0.0f}};
    // The curve is x - 0.2 * x^3 with the input limited to 2 either way: 1.5 gives 1.5 - 0.675 =
    // 0.825, while 2 and 3 both give 2 - 1.6 = 0.4.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in);
        EXPECT_NEAR (core.softClip (unity * c.in) * unity, c.out, 1e-6f);
    }
    // The peak of the curve, at sqrt(1 / 0.6). Larger inputs come out lower again until the limit
    // at 2.
    EXPECT_NEAR (core.softClip (1.2909944f), 0.86066297f, 1e-7f);
    EXPECT_EQ (core.softClip (2.5f), core.softClip (2.0f));
    EXPECT_EQ (core.softClip (nanValue), 0.0f);
    // Infinity gives 0 and not the 0.4 of the input limit, so the test for finite values has to
    // come before the limiting.
    EXPECT_EQ (core.softClip (infValue), 0.0f);
}

TEST (CoreSamplePath, MakeUpGivesBackItsShareOfTheReduction)
{
    CompressorCore core = preparedCore (variMuStageSettings());
    float l = 0.0f;
    float r = 0.0f;
    // 20 seconds are 80 times the 250 ms make-up time, so what remains of the difference is
    // rounding and not an unfinished glide.
    for (int i = 0; i < 48000 * 20; ++i)
        core.processSample (0.25f, -0.25f, 1.0f, l, r);
    ASSERT_GT (core.reductionDb, 5.0f);
    // In single precision the make-up settles a little below its share.
    EXPECT_LT (core.makeupDb, 0.6f * core.reductionDb);
    EXPECT_NEAR (core.makeupDb, 0.6f * core.reductionDb, 0.01f);
    const double netDb = 20.0 * std::log10 (static_cast<double> (l) / 0.25);
    // With 60 % given back, 40 % of the reduction remains: 5 dB of reduction would leave the
    // output 2 dB down.
    EXPECT_NEAR (netDb, -0.4 * static_cast<double> (core.reductionDb), 0.01);
    EXPECT_EQ (r, -l);
}
