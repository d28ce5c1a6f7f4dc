#pragma once

#include "engine/AlwaysInline.h"
#include "engine/DbToGainTable.h"
#include "engine/EngineSpec.h"
#include "engine/FiniteFloat.h"
#include "engine/OnePoleCoefficient.h"
#include "engine/StageSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// How a stage's amount (0..1) becomes drive in dB.
enum class DriveCurve : int32_t
{
    linear = 0,
    square = 1,
    power = 2,
};

// Which per-sample routine runs; the specialised ones drop the per-sample tests of
// the detector kind, the release kind and the saturation flag.
enum class CoreVariant : int32_t
{
    generic = 0,
    variMu = 1,
    opto = 2,
    fet = 3,
};

// The per-sample compressor inside a stage: detector, gain computer, gain-reduction,
// hold and make-up envelopes, and the output gain with optional saturation.
// All per-sample arithmetic is single precision in the written order of evaluation,
// because the outputs are expected to the last bit.
struct CompressorCore
{
    // Configuration
    double sampleRate = 48000.0;
    StageSettings settings;
    DetectorMode detectorMode = DetectorMode::peak;
    DriveCurve driveCurve = DriveCurve::power;
    CoreVariant variant = CoreVariant::generic;
    bool programDependent = false;
    bool saturating = false;
    bool ratioVaries = false;
    bool hardKnee = false;

    // One-pole coefficients
    float rmsCoef = 0.0f;
    float peakCoef = 0.0f;
    float holdCoef = 0.0f;
    float idleCoef = 0.0f;
    float makeupCoef = 0.0f;
    float attackCoef = 0.0f;
    float releaseCoef = 0.0f;

    // Derived working values
    float threshold = -18.0f;
    float maxDrive = 0.0f;
    float curveExponent = 1.0f;
    float knee = 0.0f;
    float halfKnee = 0.0f;
    float kneeStart = 0.0f;
    float kneeEnd = 0.0f;
    float kneeFactor = 0.0f;
    float lowRatio = 1.0f;
    float highRatio = 1.0f;
    float ratioRange = 0.0f;
    float invRatioSpan = 1.0f;
    float lowSlope = 0.0f;
    float releaseFast = 0.0f;
    float releaseMid = 0.0f;
    float releaseRange = 0.0f;
    float invHoldRange = 1.0f;
    float makeupFraction = 0.0f;
    float satAmount = 0.0f;
    float satLimit = 0.0f;
    float rmsBlend = 0.0f;
    float peakBlend = 0.0f;
    float blendNorm = 1.0f;
    DbToGainTable gainTable;

    // State
    float meanSquare = 0.0f;
    float peakEnv = 0.0f;
    float reductionDb = 0.0f;
    float holdDb = 0.0f;
    float makeupDb = 0.0f;
    float detectorEnv = 0.0f;
    float detectorInput = 0.0f;
    float levelDb = -120.0f;
    float reductionOutDb = 0.0f;
    float makeupOutDb = 0.0f;

    // Reused results, each a pure function of its input and the configuration (so
    // configure clears them): the drive of the last amount with the quiet limit that goes
    // with it, and the release coefficient of the last release time. The inputs start
    // as values that the per-sample code never produces (amounts are 0..1 and release
    // times at least 0).
    mutable float driveAmount = -1.0f;
    mutable float driveDb = 0.0f;
    // An envelope at or below this is so far under the knee at the current drive that
    // the wanted reduction is exactly 0 whatever the logarithm's last bits; -1 when no
    // such limit applies. See detectAs.
    mutable float quietEnvelope = -1.0f;
    float lastReleaseMs = -1.0f;
    float lastReleaseCoef = 0.0f;
    QuickOnePoleCoefficient quickCoefficient;

    void prepare (const EngineSpec& spec, const StageSettings& newSettings);
    void configure (const StageSettings& newSettings);
    void reset();

    // ---- per-sample operations, kept here so they inline into the stage's loop ----

    static VELA_ALWAYS_INLINE float clamp01 (float value)
    {
        if (value > 1.0f)
            return 1.0f;
        if (value < 0.0f)
            return 0.0f;
        return value;
    }

    // The program-dependent release time settles whenever the reduction and its hold
    // do, so the coefficient of an unchanged time is reused.
    VELA_ALWAYS_INLINE float releaseCoefficientFor (float releaseMs)
    {
        if (releaseMs != lastReleaseMs)
        {
            lastReleaseMs = releaseMs;
            lastReleaseCoef = quickCoefficient (releaseMs);
        }
        return lastReleaseCoef;
    }

    VELA_ALWAYS_INLINE float dbToGain (float dB) const { return gainTable.lookup (dB); }

    // The log in single precision, the factor 20 in double.
    VELA_ALWAYS_INLINE void updateLevelFromEnvelope()
    {
        detectorEnv = finiteOr (detectorEnv, 0.0f);
        detectorEnv = std::max (0.0f, detectorEnv);
        levelDb =
            static_cast<float> (20.0 * static_cast<double> (std::log10 (std::max (1e-12f, detectorEnv))));
    }

    VELA_ALWAYS_INLINE void updatePeakEnvelope (float x) { peakEnv = std::max (peakCoef * peakEnv, x); }

    // A single huge sample must not leave the average stuck at infinity, which would
    // silence this detector until the next reset.
    VELA_ALWAYS_INLINE void updateMeanSquare (float x)
    {
        // With x and meanSquare not negative and the coefficient below 1 the sum is never
        // negative (nor -0), so the lower clamp of the update would change nothing.
        const float updated = ((1.0f - rmsCoef) * x) * x + rmsCoef * meanSquare;
        meanSquare = finiteOr (updated, 0.0f);
    }

    VELA_ALWAYS_INLINE float blendedEnvelope() const
    {
        return (std::sqrt (meanSquare) * rmsBlend + peakEnv * peakBlend) * blendNorm;
    }

    VELA_ALWAYS_INLINE void updatePeakDetector (float x) { peakDetectorStep (finiteOr (x, 0.0f)); }

    // The detector steps of the specialised routines take the detector input, which
    // processSample has already cleaned. A peak envelope of finite, non-negative inputs
    // with a coefficient below 1 stays finite and non-negative, so its level needs no
    // further test.
    VELA_ALWAYS_INLINE void peakDetectorStep (float x)
    {
        updatePeakEnvelope (x);
        detectorEnv = peakEnv;
        levelDb =
            static_cast<float> (20.0 * static_cast<double> (std::log10 (std::max (1e-12f, detectorEnv))));
    }

    // The blend can still overflow with extreme weights, so its level keeps the tests.
    VELA_ALWAYS_INLINE void blendDetectorStep (float x)
    {
        updateMeanSquare (x);
        updatePeakEnvelope (x);
        detectorEnv = blendedEnvelope();
        updateLevelFromEnvelope();
    }

    VELA_ALWAYS_INLINE void detectorStep()
    {
        const float x = finiteOr (detectorInput, 0.0f);
        switch (detectorMode)
        {
            case DetectorMode::peak:
                updatePeakEnvelope (x);
                detectorEnv = peakEnv;
                break;
            case DetectorMode::rms:
                updateMeanSquare (x);
                detectorEnv = std::sqrt (meanSquare);
                break;
            case DetectorMode::blend:
                updateMeanSquare (x);
                updatePeakEnvelope (x);
                detectorEnv = blendedEnvelope();
                break;
            default:
                break;
        }
        updateLevelFromEnvelope();
    }

    VELA_ALWAYS_INLINE float staticCurve (float x, float slope) const
    {
        if (slope <= 0.0f)
            return 0.0f;
        if (hardKnee)
            return x <= threshold ? 0.0f : (x - threshold) * slope;
        if (x <= kneeStart)
            return 0.0f;
        if (x >= kneeEnd)
            return (x - threshold) * slope;
        const float d = (x - threshold) + halfKnee;
        return std::max (((d * slope) * d) * kneeFactor, 0.0f);
    }

    VELA_ALWAYS_INLINE float driveShape (float a) const
    {
        switch (driveCurve)
        {
            case DriveCurve::linear:
                return a;
            case DriveCurve::square:
                return a * a;
            case DriveCurve::power:
            default:
                return std::pow (a, curveExponent);
        }
    }

    VELA_ALWAYS_INLINE float computeGain (float level, float amount) const
    {
        return gainForCleanInputs (finiteOr (level, -120.0f), clamp01 (finiteOr (amount, 0.0f)));
    }

    // While compressing, the amount is finite and above 1e-6 and the level is finite by
    // construction, so only the upper clamp of the amount can apply.
    VELA_ALWAYS_INLINE float gainWhileCompressing (float level, float amount) const
    {
        return gainForCleanInputs (level, amount > 1.0f ? 1.0f : amount);
    }

    // A settled amount repeats bit for bit, so its drive (a power, for some curves) is
    // worth keeping, together with the quiet limit that goes with it.
    VELA_ALWAYS_INLINE float driveFor (float a) const
    {
        if (a != driveAmount)
            updateDrive (a);
        return driveDb;
    }

    void updateDrive (float a) const;

    VELA_ALWAYS_INLINE float gainForCleanInputs (float lvl, float a) const
    {
        const float x = driveFor (a) + lvl;
        float gr = staticCurve (x, lowSlope);
        if (ratioVaries)
        {
            const float t = clamp01 (gr * invRatioSpan);
            const float ratio = t * ratioRange + lowRatio;
            gr = staticCurve (x, 1.0f - 1.0f / ratio);
        }
        return finiteOr (gr, 0.0f);
    }

    VELA_ALWAYS_INLINE float programDependentRelease() const
    {
        if (!programDependent)
            return releaseFast;
        const float r = clamp01 (reductionDb / std::max (1e-12f, holdDb));
        const float h = clamp01 (holdDb * invHoldRange);
        return std::max (0.0f, (1.0f - r) * ((h * releaseRange + releaseMid) - releaseFast) + releaseFast);
    }

    VELA_ALWAYS_INLINE float softClip (float x) const
    {
        const float in = finiteOr (x, 0.0f);
        float y = in;
        if (in > satLimit)
            y = satLimit;
        else if (in < -satLimit)
            y = -satLimit;
        const float out = y - ((y * satAmount) * y) * y;
        return finiteOr (out, 0.0f);
    }

    // The compression routine from the wanted gain reduction on: envelopes, make-up, gain.
    // The flags are compile-time constants in the specialised routines.
    template <bool withProgramDependent, bool withSaturation>
    VELA_ALWAYS_INLINE void compressTowards (float target, float& outLeft, float& outRight)
    {
        const float previous = reductionDb;
        float c;
        if (target > previous)
            c = attackCoef;
        else if constexpr (withProgramDependent)
            c = releaseCoefficientFor (programDependentRelease());
        else
            c = releaseCoef;

        reductionDb = (1.0f - c) * target + c * previous;
        reductionDb = finiteOr (reductionDb, 0.0f);
        reductionDb = std::max (reductionDb, 0.0f);

        // Both terms are finite and the coefficient is below 1, so the maximum is finite
        // and needs no fallback.
        if constexpr (withProgramDependent)
            holdDb = std::max (holdCoef * holdDb, reductionDb);
        else
            holdDb = reductionDb;
        holdDb = std::max (holdDb, 0.0f);

        const float m =
            std::max (reductionDb * makeupFraction, 0.0f) * (1.0f - makeupCoef) + makeupCoef * makeupDb;
        makeupDb = finiteOr (m, 0.0f);
        makeupDb = std::max (makeupDb, 0.0f);

        if constexpr (withSaturation)
        {
            // Both envelopes are finite and not negative, so are these dB values.
            const float down = gainTable.lookupFinite (-reductionDb);
            const float up = gainTable.lookupFinite (makeupDb);
            outLeft = finiteOr (softClip (down * outLeft) * up, 0.0f);
            outRight = finiteOr (up * softClip (down * outRight), 0.0f);
        }
        else
        {
            const float g = gainTable.lookupFinite (makeupDb - reductionDb);
            outLeft = finiteOr (g * outLeft, 0.0f);
            outRight = finiteOr (g * outRight, 0.0f);
        }

        reductionOutDb = reductionDb;
        makeupOutDb = makeupDb;
    }

    VELA_ALWAYS_INLINE void processGeneric (float& outLeft, float& outRight, float amount)
    {
        detectorStep();
        const float target = computeGain (levelDb, amount);
        compressTowardsByFlags (target, outLeft, outRight);
    }

    // The envelope half of processGeneric: release kind and output stage chosen at run time.
    VELA_ALWAYS_INLINE void compressTowardsByFlags (float target, float& outLeft, float& outRight)
    {
        if (programDependent)
        {
            if (saturating)
                compressTowards<true, true> (target, outLeft, outRight);
            else
                compressTowards<true, false> (target, outLeft, outRight);
        }
        else
        {
            if (saturating)
                compressTowards<false, true> (target, outLeft, outRight);
            else
                compressTowards<false, false> (target, outLeft, outRight);
        }
    }

    // The specialised routines run only from processSample, with a clean detector input
    // and a finite amount above 1e-6.
    VELA_ALWAYS_INLINE void processVariMu (float& outLeft, float& outRight, float amount)
    {
        blendDetectorStep (detectorInput);
        compressTowards<true, false> (gainWhileCompressing (levelDb, amount), outLeft, outRight);
    }

    VELA_ALWAYS_INLINE void processOpto (float& outLeft, float& outRight, float amount)
    {
        peakDetectorStep (detectorInput);
        compressTowards<true, false> (gainWhileCompressing (levelDb, amount), outLeft, outRight);
    }

    VELA_ALWAYS_INLINE void processFet (float& outLeft, float& outRight, float amount)
    {
        peakDetectorStep (detectorInput);
        compressTowards<false, true> (gainWhileCompressing (levelDb, amount), outLeft, outRight);
    }

    // Nothing new enters the envelopes; they only decay, and the audio passes.
    VELA_ALWAYS_INLINE void processIdle()
    {
        decayDetectorWhileIdle();
        decayReductionWhileIdle();
    }

    VELA_ALWAYS_INLINE void decayDetectorWhileIdle()
    {
        meanSquare *= idleCoef;
        peakEnv *= idleCoef;
        switch (detectorMode)
        {
            case DetectorMode::peak:
                detectorEnv = peakEnv;
                break;
            case DetectorMode::rms:
                detectorEnv = std::sqrt (std::max (0.0f, meanSquare));
                break;
            case DetectorMode::blend:
                detectorEnv =
                    (std::sqrt (std::max (0.0f, meanSquare)) * rmsBlend + peakEnv * peakBlend) * blendNorm;
                break;
            default:
                break;
        }
        updateLevelFromEnvelope();
    }

    VELA_ALWAYS_INLINE void decayReductionWhileIdle()
    {
        holdDb *= idleCoef;
        reductionDb *= idleCoef;
        makeupDb *= idleCoef;
        reductionOutDb = std::max (reductionDb, 0.0f);
        makeupOutDb = makeupDb;
    }

    VELA_ALWAYS_INLINE void processSample (float left, float right, float amount, float& outLeft,
                                           float& outRight)
    {
        switch (variant)
        {
            case CoreVariant::variMu:
                processSampleAs<CoreVariant::variMu> (left, right, amount, outLeft, outRight);
                return;
            case CoreVariant::opto:
                processSampleAs<CoreVariant::opto> (left, right, amount, outLeft, outRight);
                return;
            case CoreVariant::fet:
                processSampleAs<CoreVariant::fet> (left, right, amount, outLeft, outRight);
                return;
            case CoreVariant::generic:
            default:
                processSampleAs<CoreVariant::generic> (left, right, amount, outLeft, outRight);
                return;
        }
    }

    // processSample for a routine known in advance, so that a block loop can choose the
    // routine once instead of at every sample.
    template <CoreVariant routine>
    VELA_ALWAYS_INLINE void processSampleAs (float left, float right, float amount, float& outLeft,
                                             float& outRight)
    {
        outLeft = finiteOr (left, 0.0f);
        outRight = finiteOr (right, 0.0f);
        detectorInput = std::max (std::abs (outRight), std::abs (outLeft));
        if (amount > 1e-6f && isFiniteFloat (amount))
        {
            if constexpr (routine == CoreVariant::variMu)
                processVariMu (outLeft, outRight, amount);
            else if constexpr (routine == CoreVariant::opto)
                processOpto (outLeft, outRight, amount);
            else if constexpr (routine == CoreVariant::fet)
                processFet (outLeft, outRight, amount);
            else
                processGeneric (outLeft, outRight, amount);
            return;
        }
        processIdle();
    }

    // The same sample in two halves, for the stage's block loop. The first cleans the input and runs the
    // detector and the gain computer, which depend only on the input and the amount; the second runs the
    // envelopes of the gain reduction and applies the gain. Nothing of the second half
    // feeds back into the first, so a block loop may run the first half ahead over a
    // few samples (keeping the logarithms out of the envelopes' chain of dependent
    // operations) and get the very same results as sample by sample.
    // Returns whether the sample compresses; if so, target receives the wanted reduction.
    //
    // Within a block only the last sample's level is ever seen; the others matter only
    // through their wanted reduction. So unless levelNeeded, a sample whose envelope is
    // below quietEnvelope skips the logarithm: its reduction is 0 either way.
    template <CoreVariant routine>
    VELA_ALWAYS_INLINE bool detectAs (float left, float right, float amount, float& outLeft, float& outRight,
                                      float& target, bool levelNeeded)
    {
        outLeft = finiteOr (left, 0.0f);
        outRight = finiteOr (right, 0.0f);
        detectorInput = std::max (std::abs (outRight), std::abs (outLeft));
        if (amount > 1e-6f && isFiniteFloat (amount))
        {
            if constexpr (routine == CoreVariant::generic)
            {
                detectorStep();
                target = computeGain (levelDb, amount);
            }
            else
            {
                if constexpr (routine == CoreVariant::variMu)
                {
                    updateMeanSquare (detectorInput);
                    updatePeakEnvelope (detectorInput);
                    detectorEnv = std::max (0.0f, finiteOr (blendedEnvelope(), 0.0f));
                }
                else
                {
                    updatePeakEnvelope (detectorInput);
                    detectorEnv = peakEnv;
                }
                const float a = amount > 1.0f ? 1.0f : amount;
                driveFor (a);
                if (!levelNeeded && detectorEnv <= quietEnvelope)
                {
                    target = 0.0f;
                }
                else
                {
                    levelDb = static_cast<float> (
                        20.0 * static_cast<double> (std::log10 (std::max (1e-12f, detectorEnv))));
                    target = gainForCleanInputs (levelDb, a);
                }
            }
            return true;
        }
        decayDetectorWhileIdle();
        return false;
    }

    template <CoreVariant routine>
    VELA_ALWAYS_INLINE void applyAs (bool compressing, float target, float& outLeft, float& outRight)
    {
        if (!compressing)
        {
            decayReductionWhileIdle();
            return;
        }
        if constexpr (routine == CoreVariant::variMu || routine == CoreVariant::opto)
            compressTowards<true, false> (target, outLeft, outRight);
        else if constexpr (routine == CoreVariant::fet)
            compressTowards<false, true> (target, outLeft, outRight);
        else
            compressTowardsByFlags (target, outLeft, outRight);
    }
};
