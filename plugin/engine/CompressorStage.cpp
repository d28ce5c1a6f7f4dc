#include "engine/CompressorStage.h"

#include <algorithm>
#include <bit>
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

    if (!isFiniteFloat (amount))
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

    switch (core.variant)
    {
        case CoreVariant::variMu:
            processSamples<CoreVariant::variMu> (left, right, numSamples);
            break;
        case CoreVariant::opto:
            processSamples<CoreVariant::opto> (left, right, numSamples);
            break;
        case CoreVariant::fet:
            processSamples<CoreVariant::fet> (left, right, numSamples);
            break;
        case CoreVariant::generic:
        default:
            processSamples<CoreVariant::generic> (left, right, numSamples);
            break;
    }
}

template <CoreVariant routine>
void CompressorStage::processSamples (float* __restrict left, float* __restrict right, uint32_t numSamples)
{
    // Once a step of the amount smoother leaves its value unchanged it has stalled: with
    // the same target and coefficient, every further step in this block gives that value.
    bool amountStalled = false;
    float a = 0.0f;

    // The detector half of each sample runs a short stretch ahead of the envelope half
    // (see CompressorCore::detectAs); the stretch lives on the stack.
    constexpr uint32_t stretch = 32;
    float targets[stretch];
    bool compressing[stretch];

    for (uint32_t start = 0; start < numSamples; start += stretch)
    {
        const uint32_t count = std::min (stretch, numSamples - start);
        float* const l = left + start;
        float* const r = right + start;
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!amountStalled)
            {
                const uint32_t before = std::bit_cast<uint32_t> (amountSmoother.current);
                a = amountSmoother.getNextValue();
                amountStalled = std::bit_cast<uint32_t> (a) == before;
            }
            const bool lastOfBlock = start + i + 1 == numSamples;
            compressing[i] = core.detectAs<routine> (l[i], r[i], a, l[i], r[i], targets[i], lastOfBlock);
        }
        for (uint32_t i = 0; i < count; ++i)
        {
            core.applyAs<routine> (compressing[i], targets[i], l[i], r[i]);
            // The core publishes only finite reductions of 0 or more, which is what the
            // meter's own fallbacks would make of them.
            followMeter (core.reductionOutDb);
        }
    }
}

void CompressorStage::reset()
{
    core.reset();
    amountSmoother.setCurrentAndTarget (0.0f);
    meterValueDb = 0.0f;
}
