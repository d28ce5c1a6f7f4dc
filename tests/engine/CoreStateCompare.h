/*
 * Two read-only checks on a CompressorCore: one compares two cores bit by bit, the other looks at
 * a single core for values that have gone bad. Both go through the same ten state fields.
 */
#pragma once

#include "TestSignals.h"

#include "engine/CompressorCore.h"

#include <cmath>

namespace vela_test
{
// Returns false at the first difference so that a failing run reports one sample, not thousands.
inline bool sameState (const CompressorCore& a, const CompressorCore& b)
{
    // Comparing bits tells 0.0 from -0.0 and lets identical NaNs match, both unlike ==.
    return bitsOf (a.meanSquare) == bitsOf (b.meanSquare) && bitsOf (a.peakEnv) == bitsOf (b.peakEnv) &&
           bitsOf (a.reductionDb) == bitsOf (b.reductionDb) && bitsOf (a.holdDb) == bitsOf (b.holdDb) &&
           bitsOf (a.makeupDb) == bitsOf (b.makeupDb) && bitsOf (a.detectorEnv) == bitsOf (b.detectorEnv) &&
           bitsOf (a.detectorInput) == bitsOf (b.detectorInput) && bitsOf (a.levelDb) == bitsOf (b.levelDb) &&
           bitsOf (a.reductionOutDb) == bitsOf (b.reductionOutDb) &&
           bitsOf (a.makeupOutDb) == bitsOf (b.makeupOutDb);
}

inline bool stateIsClean (const CompressorCore& c)
{
    const float values[] = {c.meanSquare,  c.peakEnv,       c.reductionDb, c.holdDb,         c.makeupDb,
                            c.detectorEnv, c.detectorInput, c.levelDb,     c.reductionOutDb, c.makeupOutDb};
    for (const float v : values)
        if (!std::isfinite (v))
            return false;
    // The level is left out of the sign check because quiet input makes it negative, -240 dB for
    // silence.
    return c.meanSquare >= 0.0f && c.peakEnv >= 0.0f && c.reductionDb >= 0.0f && c.holdDb >= 0.0f &&
           c.makeupDb >= 0.0f && c.detectorEnv >= 0.0f;
}

} // namespace vela_test
