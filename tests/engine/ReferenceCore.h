/*
 * Computes one compressor sample in plain steps on a borrowed CompressorCore, reading its derived
 * coefficients and writing its running state in place. A call to process cleans the inputs, then
 * either fades the state for an idle amount or goes from detector to level, wanted reduction,
 * smoothing and the gain table. State carries over from call to call, so samples must arrive in
 * order, and a core under comparison needs its own separate copy. The grouping and operand order
 * of the float expressions are part of the result: regrouping them can change the last bit.
 */
#pragma once

#include "engine/CompressorCore.h"

#include <algorithm>
#include <cmath>

namespace vela_test
{
// A plain, unoptimised transcription of one core sample, kept apart from the engine so
// that any shortcut taken there (skipped tests, reused results) must prove itself
// bit for bit against it. It reads the core's derived values and updates its state.
struct ReferenceCore
{
    CompressorCore& c;

    static float fin (float v, float fallback) { return std::isfinite (v) ? v : fallback; }

    // NaN fails both comparisons and comes back unchanged, which is why gain passes the amount
    // through fin first.
    static float clamp01 (float v) { return v > 1.0f ? 1.0f : (v < 0.0f ? 0.0f : v); }

    void level()
    {
        c.detectorEnv = fin (c.detectorEnv, 0.0f);
        c.detectorEnv = std::max (0.0f, c.detectorEnv);
        // The floor of 1e-12 keeps the logarithm finite, so silence reads about -240 dB. The
        // logarithm is taken in float and only the scaling in double; moving the cast would change
        // bits.
        c.levelDb =
            static_cast<float> (20.0 * static_cast<double> (std::log10 (std::max (1e-12f, c.detectorEnv))));
    }

    void meanSquareStep (float x)
    {
        // With rmsCoef 0.9, a stored mean of 0.5 and x = 1, this gives 0.1 + 0.45 = 0.55.
        const float ms = std::max (0.0f, ((1.0f - c.rmsCoef) * x) * x + c.rmsCoef * c.meanSquare);
        // An overflowing square restarts the mean at 0, since an infinity would never decay out of
        // the recursion.
        c.meanSquare = std::isfinite (ms) ? ms : 0.0f;
    }

    void detector()
    {
        const float x = fin (c.detectorInput, 0.0f);
        if (c.detectorMode == DetectorMode::peak)
        {
            // Rises at once and falls exponentially: with peakCoef 0.9 and a stored 1.0, an input
            // of 0.5 gives 0.9 and an input of 1.2 gives 1.2.
            c.peakEnv = std::max (c.peakCoef * c.peakEnv, x);
            c.detectorEnv = c.peakEnv;
        }
        else if (c.detectorMode == DetectorMode::rms)
        {
            meanSquareStep (x);
            c.detectorEnv = std::sqrt (c.meanSquare);
        }
        else if (c.detectorMode == DetectorMode::blend)
        {
            meanSquareStep (x);
            c.peakEnv = std::max (c.peakCoef * c.peakEnv, x);
            c.detectorEnv = (std::sqrt (c.meanSquare) * c.rmsBlend + c.peakEnv * c.peakBlend) * c.blendNorm;
        }
        level();
    }

    // Gives the wanted reduction as a positive number of dB. Above the knee, x = -10 with
    // threshold -14 and slope 0.5 gives 2 dB.
    float curve (float x, float slope) const
    {
        if (slope <= 0.0f)
            return 0.0f;
        if (c.hardKnee)
            return x <= c.threshold ? 0.0f : (x - c.threshold) * slope;
        if (x <= c.kneeStart)
            return 0.0f;
        if (x >= c.kneeEnd)
            return (x - c.threshold) * slope;
        // Inside the knee the reduction grows with the square of d. With halfKnee 3, a level right
        // at the threshold has d = 3 and gives 9 * slope * kneeFactor.
        const float d = (x - c.threshold) + c.halfKnee;
        return std::max (((d * slope) * d) * c.kneeFactor, 0.0f);
    }

    float gain (float lvl, float amount) const
    {
        const float a = clamp01 (fin (amount, 0.0f));
        const float l = fin (lvl, -120.0f);
        float shaped = a;
        if (c.driveCurve == DriveCurve::square)
            shaped = a * a;
        else if (c.driveCurve == DriveCurve::power)
            shaped = std::pow (a, c.curveExponent);
        // The amount raises the level into a fixed threshold. Amount 0.5 on the square curve with
        // maxDrive 10 adds 2.5 dB.
        const float x = shaped * c.maxDrive + l;
        float gr = curve (x, c.lowSlope);
        if (c.ratioVaries)
        {
            // The first pass only picks the ratio for the second. A first result of 3 dB with
            // invRatioSpan 1/6 gives t = 0.5; with lowRatio 2 and ratioRange 1 the ratio is 2.5
            // and the new slope 0.6.
            const float t = clamp01 (gr * c.invRatioSpan);
            const float ratio = t * c.ratioRange + c.lowRatio;
            gr = curve (x, 1.0f - 1.0f / ratio);
        }
        return fin (gr, 0.0f);
    }

    float releaseMs() const
    {
        if (!c.programDependent)
            return c.releaseFast;
        // The further the reduction has fallen below the held value, the slower the release. With
        // releaseFast 60, releaseMid 1500, releaseRange 4500, h = 1 and r = 0.5, the result is
        // 3030 ms.
        const float r = clamp01 (c.reductionDb / std::max (1e-12f, c.holdDb));
        const float h = clamp01 (c.holdDb * c.invHoldRange);
        return std::max (0.0f,
                         (1.0f - r) * ((h * c.releaseRange + c.releaseMid) - c.releaseFast) + c.releaseFast);
    }

    float clip (float x) const
    {
        x = fin (x, 0.0f);
        const float y = x > c.satLimit ? c.satLimit : (x < -c.satLimit ? -c.satLimit : x);
        return fin (y - ((y * c.satAmount) * y) * y, 0.0f);
    }

    void process (float left, float right, float amount, float& outLeft, float& outRight)
    {
        outLeft = fin (left, 0.0f);
        outRight = fin (right, 0.0f);
        c.detectorInput = std::max (std::abs (outRight), std::abs (outLeft));
        // Written as a negation so that a NaN amount also lands here. The cleaned input passes at
        // unity gain while the state fades.
        if (!(std::isfinite (amount) && amount > 1e-6f))
        {
            c.meanSquare *= c.idleCoef;
            c.peakEnv *= c.idleCoef;
            c.holdDb *= c.idleCoef;
            c.reductionDb *= c.idleCoef;
            c.makeupDb *= c.idleCoef;
            if (c.detectorMode == DetectorMode::peak)
                c.detectorEnv = c.peakEnv;
            else if (c.detectorMode == DetectorMode::rms)
                c.detectorEnv = std::sqrt (std::max (0.0f, c.meanSquare));
            else if (c.detectorMode == DetectorMode::blend)
                c.detectorEnv =
                    (std::sqrt (std::max (0.0f, c.meanSquare)) * c.rmsBlend + c.peakEnv * c.peakBlend) *
                    c.blendNorm;
            level();
            c.reductionOutDb = std::max (c.reductionDb, 0.0f);
            c.makeupOutDb = c.makeupDb;
            return;
        }

        detector();
        const float target = gain (c.levelDb, amount);
        const float previous = c.reductionDb;
        float coef = c.releaseCoef;
        if (target > previous)
            coef = c.attackCoef;
        else if (c.programDependent)
        {
            // Uses reductionDb and holdDb as the previous sample left them; both are updated
            // further down, so this must come first.
            const float t = releaseMs();
            coef = t <= 0.0f ? 0.0f
                             : static_cast<float> (
                                   std::exp (-1.0 / (static_cast<double> (t) / 1000.0 * c.sampleRate)));
        }
        // The coefficient weighs the old value: 0.75 with previous 8 and target 4 gives 7, while 0
        // jumps straight to the target.
        c.reductionDb = fin ((1.0f - coef) * target + coef * previous, 0.0f);
        c.reductionDb = std::max (c.reductionDb, 0.0f);
        if (c.programDependent)
            c.holdDb = fin (std::max (c.holdCoef * c.holdDb, c.reductionDb), 0.0f);
        else
            c.holdDb = c.reductionDb;
        c.holdDb = std::max (c.holdDb, 0.0f);
        const float m = std::max (c.reductionDb * c.makeupFraction, 0.0f) * (1.0f - c.makeupCoef) +
                        c.makeupCoef * c.makeupDb;
        c.makeupDb = std::max (fin (m, 0.0f), 0.0f);
        if (c.saturating)
        {
            // The clipper has to see the reduced but not yet made-up signal, so the two gains are
            // looked up separately here and as one sum in the other branch.
            const float down = c.gainTable.lookup (-c.reductionDb);
            const float up = c.gainTable.lookup (c.makeupDb);
            outLeft = fin (clip (down * outLeft) * up, 0.0f);
            outRight = fin (up * clip (down * outRight), 0.0f);
        }
        else
        {
            const float g = c.gainTable.lookup (c.makeupDb - c.reductionDb);
            outLeft = fin (g * outLeft, 0.0f);
            outRight = fin (g * outRight, 0.0f);
        }
        c.reductionOutDb = c.reductionDb;
        c.makeupOutDb = c.makeupDb;
    }
};
} // namespace vela_test
