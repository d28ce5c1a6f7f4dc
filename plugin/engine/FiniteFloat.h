#pragma once

#include "engine/AlwaysInline.h"

#include <cmath>
#include <limits>

// Finiteness tests for the audio path. Written as a magnitude compare, which stays in
// the vector unit as a mask (std::isfinite makes a round trip through an integer
// register); NaN fails the compare, so it counts as not finite.
VELA_ALWAYS_INLINE bool isFiniteFloat (float value)
{
    return std::abs (value) <= std::numeric_limits<float>::max();
}

VELA_ALWAYS_INLINE float finiteOr (float value, float fallback)
{
    return isFiniteFloat (value) ? value : fallback;
}
