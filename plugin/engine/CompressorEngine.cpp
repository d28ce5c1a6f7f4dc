#include "engine/CompressorEngine.h"

#include "engine/DbToGainTable.h"
#include "engine/StagePresets.h"

#include <cmath>

namespace
{
constexpr float smoothingMs = 20.0f;

} // namespace

void CompressorEngine::prepare (const EngineSpec& newSpec)
{
    spec = newSpec;
    stages[0].prepare (spec, variMuStageSettings(), 20.0f);
    stages[1].prepare (spec, optoStageSettings(), 20.0f);
    stages[2].prepare (spec, fetStageSettings(), 10.0f);

    inputGainSmoother.prepare (spec.sampleRate, smoothingMs);
    inputGainSmoother.setCurrentAndTarget (0.0f);
    mixSmoother.prepare (spec.sampleRate, smoothingMs);
    mixSmoother.setCurrentAndTarget (1.0f);
    outputGainSmoother.prepare (spec.sampleRate, smoothingMs);
    outputGainSmoother.setCurrentAndTarget (0.0f);

    dryLeft.assign (spec.maxBlockSize, 0.0f);
    dryRight.assign (spec.maxBlockSize, 0.0f);
    stageGainReductionDb.fill (0.0f);
}

void CompressorEngine::reset()
{
    for (auto& stage : stages)
        stage.reset();
    inputGainSmoother.setCurrentAndTarget (0.0f);
    mixSmoother.setCurrentAndTarget (1.0f);
    outputGainSmoother.setCurrentAndTarget (0.0f);
    stageGainReductionDb.fill (0.0f);
}

void CompressorEngine::applyInputGain (float& left, float& right)
{
    const float g = dbToGainDirect (finiteOr (inputGainSmoother.getNextValue(), 0.0f));
    left = g * left;
    right = g * right;
}

void CompressorEngine::applyMixAndOutput (float dryL, float dryR, float& left, float& right)
{
    const float m = finiteOr (mixSmoother.getNextValue(), 1.0f);
    const float o = dbToGainDirect (finiteOr (outputGainSmoother.getNextValue(), 0.0f));
    left = blendDryWet (dryL, left, m) * o;
    right = blendDryWet (dryR, right, m) * o;
}

void CompressorEngine::process (float* left, float* right, uint32_t numSamples,
                                const ParameterSnapshot& snapshot)
{
    if (left == nullptr || right == nullptr || numSamples == 0)
        return;

    inputGainSmoother.setTarget (finiteOr (snapshot.inputGainDb, 0.0f));
    mixSmoother.setTarget (finiteOr (snapshot.mix, 1.0f));
    outputGainSmoother.setTarget (finiteOr (snapshot.outputGainDb, 0.0f));

    const std::array<float, numStages> amounts{snapshot.cleanActive ? snapshot.cleanAmount : 0.0f,
                                               snapshot.optoActive ? snapshot.optoAmount : 0.0f,
                                               snapshot.fetActive ? snapshot.fetAmount : 0.0f};

    if (numSamples <= dryLeft.size())
    {
        std::copy (left, left + numSamples, dryLeft.begin());
        std::copy (right, right + numSamples, dryRight.begin());
        for (uint32_t i = 0; i < numSamples; ++i)
            applyInputGain (left[i], right[i]);
        for (int s = 0; s < numStages; ++s)
            stages[static_cast<size_t> (s)].process (left, right, numSamples,
                                                     amounts[static_cast<size_t> (s)]);
        for (uint32_t i = 0; i < numSamples; ++i)
            applyMixAndOutput (dryLeft[i], dryRight[i], left[i], right[i]);
    }
    else
    {
        for (uint32_t i = 0; i < numSamples; ++i)
        {
            const float dryL = left[i];
            const float dryR = right[i];
            applyInputGain (left[i], right[i]);
            for (int s = 0; s < numStages; ++s)
                stages[static_cast<size_t> (s)].process (&left[i], &right[i], 1,
                                                         amounts[static_cast<size_t> (s)]);
            applyMixAndOutput (dryL, dryR, left[i], right[i]);
        }
    }

    for (int s = 0; s < numStages; ++s)
        stageGainReductionDb[static_cast<size_t> (s)] = stages[static_cast<size_t> (s)].meterValueDb;
}
