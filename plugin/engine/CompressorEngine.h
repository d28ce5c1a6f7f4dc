#pragma once

#include "engine/CompressorStage.h"
#include "engine/EngineSpec.h"
#include "engine/FiniteFloat.h"
#include "engine/OnePoleSmoother.h"
#include "engine/ParameterSnapshot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// The stereo signal path: smoothed input gain, the Vari-Mu, Opto and FET stages in
// series, dry/wet mix against the untouched input, smoothed output gain.
class CompressorEngine
{
public:
    static constexpr int numStages = 3;

    EngineSpec spec;
    std::array<CompressorStage, numStages> stages;
    OnePoleSmoother inputGainSmoother;
    OnePoleSmoother mixSmoother;
    OnePoleSmoother outputGainSmoother;
    // Each stage's metered gain reduction in dB after the last block, in stage order.
    std::array<float, numStages> stageGainReductionDb{};
    std::vector<float> dryLeft;
    std::vector<float> dryRight;

    // Sizes the dry buffers: the only allocation. Never call while process runs.
    void prepare (const EngineSpec& newSpec);
    // Processes both channels in place. A block longer than prepared is handled one
    // sample at a time instead of allocating.
    void process (float* left, float* right, uint32_t numSamples, const ParameterSnapshot& snapshot);
    void reset();

    static float blendDryWet (float dry, float wet, float mix)
    {
        float t = finiteOr (mix, 1.0f);
        if (t > 1.0f)
            t = 1.0f;
        else if (t < 0.0f)
            t = 0.0f;
        return (1.0f - t) * dry + t * wet;
    }

private:
    // Remembers the last dB-to-gain conversion: the smoothed dB value sits bit for bit
    // still for most of a session, and the power is the dearest step of the sample path.
    struct GainMemo
    {
        uint32_t dbBits = 0; // 0 dB, whose gain is exactly 1
        float gain = 1.0f;

        float gainFor (float dB);
    };

    GainMemo inputGainMemo;
    GainMemo outputGainMemo;

    void applyInputGain (float& left, float& right);
    void applyMixAndOutput (float dryL, float dryR, float& left, float& right);
    void applyInputGainBlock (float* left, float* right, uint32_t numSamples);
    void applyMixAndOutputBlock (float* left, float* right, uint32_t numSamples);
};
