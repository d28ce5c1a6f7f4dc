#include "engine/CompressorStage.h"

#include <cmath>

void CompressorStage::prepare (const EngineSpec& spec, const StageSettings& stageSettings,
                               float amountSmoothingMs)
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 48000.0;
    settings = stageSettings;
    core.prepare (spec, settings);
    amountSmoother.prepare (sampleRate, amountSmoothingMs);
    amountSmoother.setCurrentAndTarget (0.0f);
    meterAttackCoef = static_cast<float> (std::exp (-1.0 / (sampleRate * 0.01)));
    meterReleaseCoef = static_cast<float> (std::exp (-1.0 / (sampleRate * 0.15)));
    meterValueDb = 0.0f;
}

bool CompressorStage::isAtRest() const
{
    // Written as "below" tests so that a NaN anywhere keeps the stage processing.
    const auto negligible = [] (float v) { return std::abs (v) < 1e-6f; };
    return negligible (amountSmoother.current) && negligible (amountSmoother.target) &&
           negligible (core.reductionOutDb) && negligible (core.makeupOutDb) && negligible (meterValueDb);
}

void CompressorStage::process (float* __restrict left, float* __restrict right, uint32_t numSamples,
                               float amount)
{
    if (left == nullptr || right == nullptr || numSamples == 0)
        return;

    if (!std::isfinite (amount))
    {
        amountSmoother.setTarget (0.0f);
        if (isAtRest())
            return;
    }
    else
    {
        amountSmoother.setTarget (amount);
        if (!(amount > 1e-6f) && isAtRest())
            return;
    }

    for (uint32_t i = 0; i < numSamples; ++i)
    {
        const float a = amountSmoother.getNextValue();
        float outLeft;
        float outRight;
        core.processSample (left[i], right[i], a, outLeft, outRight);
        left[i] = outLeft;
        right[i] = outRight;
        updateMeter (core.reductionOutDb);
    }
}

void CompressorStage::reset()
{
    core.reset();
    amountSmoother.setCurrentAndTarget (0.0f);
    meterValueDb = 0.0f;
}
