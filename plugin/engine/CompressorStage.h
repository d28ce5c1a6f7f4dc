#pragma once

#include "engine/CompressorCore.h"
#include "engine/EngineSpec.h"
#include "engine/FiniteFloat.h"
#include "engine/OnePoleSmoother.h"
#include "engine/StageSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// One of the engine's series stages: a core, the smoothing of its amount and the
// follower that drives its gain-reduction meter.
struct CompressorStage
{
    double sampleRate = 48000.0;
    StageSettings settings;
    CompressorCore core;
    OnePoleSmoother amountSmoother;
    float meterAttackCoef = 0.0f;
    float meterReleaseCoef = 0.0f;
    float meterValueDb = 0.0f;

    void prepare (const EngineSpec& spec, const StageSettings& stageSettings, float amountSmoothingMs);
    // Processes the two channels in place; they must be distinct buffers.
    void process (float* left, float* right, uint32_t numSamples, float amount);
    void reset();

    // True when a block may pass untouched: nothing is left to fade out.
    bool isAtRest() const;

    // The sample loop, with the core's routine chosen once per block.
    template <CoreVariant routine>
    void processSamples (float* __restrict left, float* __restrict right, uint32_t numSamples);

    VELA_ALWAYS_INLINE void updateMeter (float reductionDb)
    {
        float g = finiteOr (reductionDb, 0.0f);
        g = std::max (g, 0.0f);
        followMeter (g);
    }

    // updateMeter for a reduction already known to be finite and not negative.
    VELA_ALWAYS_INLINE void followMeter (float g)
    {
        const float c = g > meterValueDb ? meterAttackCoef : meterReleaseCoef;
        meterValueDb = (1.0f - c) * g + c * meterValueDb;
        if (!isFiniteFloat (meterValueDb) || std::abs (meterValueDb) < 1e-7f)
            meterValueDb = 0.0f;
    }
};
