/*
 * Runs a stereo block in place through smoothed input gain, three compressor stages in series, and
 * a dry/wet mix with output gain. The process call sets the smoother targets once per block, then
 * takes one of two routes: whole-block passes when the dry buffers can hold the block, otherwise
 * the full chain for one sample at a time. The smoothers, gain memos and stages carry their state
 * from block to block, so a glide continues across block borders. The prepare call must come
 * first, since it configures the stages and smoothers and sizes the dry buffers.
 */
#include "engine/CompressorEngine.h"

#include "engine/DbToGainTable.h"
#include "engine/StagePresets.h"

#include <bit>
#include <cmath>

namespace
{
constexpr float smoothingMs = 20.0f;

// Compares bit patterns, so +0 and -0 count as different while a NaN equals an identical NaN. That
// makes it an exact test for "the step changed nothing".
bool sameBits (float a, float b)
{
    return std::bit_cast<uint32_t> (a) == std::bit_cast<uint32_t> (b);
}

} // namespace

void CompressorEngine::prepare (const EngineSpec& newSpec)
{
    spec = newSpec;
    // The stage order set here must match the order of the amounts array in process. The last
    // argument is the smoothing time in ms of the stage's amount.
    stages[0].prepare (spec, variMuStageSettings(), 20.0f);
    stages[1].prepare (spec, optoStageSettings(), 20.0f);
    stages[2].prepare (spec, fetStageSettings(), 10.0f);

    inputGainSmoother.prepare (spec.sampleRate, smoothingMs);
    // Starts at 0 dB, so a different gain in the first block is reached by a glide from unity, not
    // a jump.
    inputGainSmoother.setCurrentAndTarget (0.0f);
    mixSmoother.prepare (spec.sampleRate, smoothingMs);
    mixSmoother.setCurrentAndTarget (1.0f);
    outputGainSmoother.prepare (spec.sampleRate, smoothingMs);
    outputGainSmoother.setCurrentAndTarget (0.0f);

    // The size given here also decides which route process takes for a block.
    dryLeft.assign (spec.maxBlockSize, 0.0f);
    dryRight.assign (spec.maxBlockSize, 0.0f);
    stageGainReductionDb.fill (0.0f);
}

// Clears the running state but keeps coefficients and buffer sizes, so no new prepare is needed.
// The gain memos can stay: their stored gain depends on the dB bits alone.
void CompressorEngine::reset()
{
    for (auto& stage : stages)
        stage.reset();
    inputGainSmoother.setCurrentAndTarget (0.0f);
    mixSmoother.setCurrentAndTarget (1.0f);
    outputGainSmoother.setCurrentAndTarget (0.0f);
    stageGainReductionDb.fill (0.0f);
}

// Computes the power only when the dB bits differ from the last call. For example, 6 dB gives
// 10^(6/20), about 1.995, and repeated calls with 6 dB return that stored value.
float CompressorEngine::GainMemo::gainFor (float dB)
{
    const auto bits = std::bit_cast<uint32_t> (dB);
    if (bits != dbBits)
    {
        dbBits = bits;
        gain = dbToGainDirect (dB);
    }
    return gain;
}

// Each call advances the smoother by one step, so it must run exactly once per sample. Both
// channels share the one gain, which keeps their balance.
void CompressorEngine::applyInputGain (float& left, float& right)
{
    const float g = inputGainMemo.gainFor (finiteOr (inputGainSmoother.getNextValue(), 0.0f));
    left = g * left;
    right = g * right;
}

void CompressorEngine::applyMixAndOutput (float dryL, float dryR, float& left, float& right)
{
    const float m = finiteOr (mixSmoother.getNextValue(), 1.0f);
    const float o = outputGainMemo.gainFor (finiteOr (outputGainSmoother.getNextValue(), 0.0f));
    left = blendDryWet (dryL, left, m) * o;
    right = blendDryWet (dryR, right, m) * o;
}

// A smoother step is a function of current and target alone, and its result becomes the
// new current. So once a step hands back its own starting value, every later step in
// the block (same target) does too, and the rest of the block can run on constants.
void CompressorEngine::applyInputGainBlock (float* left, float* right, uint32_t numSamples)
{
    uint32_t i = 0;
    while (i < numSamples)
    {
        const float before = inputGainSmoother.current;
        applyInputGain (left[i], right[i]);
        ++i;
        if (sameBits (inputGainSmoother.current, before))
            break;
    }
    if (i == numSamples)
        return;

    // Reads current without stepping: the smoother has stalled, so a further step would return
    // this same value.
    const float g = inputGainMemo.gainFor (finiteOr (inputGainSmoother.current, 0.0f));
    for (uint32_t k = i; k < numSamples; ++k)
        left[k] = g * left[k];
    for (uint32_t k = i; k < numSamples; ++k)
        right[k] = g * right[k];
}

void CompressorEngine::applyMixAndOutputBlock (float* left, float* right, uint32_t numSamples)
{
    uint32_t i = 0;
    while (i < numSamples)
    {
        const float mixBefore = mixSmoother.current;
        const float outputBefore = outputGainSmoother.current;
        applyMixAndOutput (dryLeft[i], dryRight[i], left[i], right[i]);
        ++i;
        // Both smoothers must have stalled, because the constant loops below freeze mix and output
        // gain together.
        if (sameBits (mixSmoother.current, mixBefore) && sameBits (outputGainSmoother.current, outputBefore))
            break;
    }
    if (i == numSamples)
        return;

    // The same clamp and the same products as blendDryWet, hoisted out of the loop. The dry
    // value is always multiplied, even by 0, so a non-finite input still comes out non-finite.
    float t = finiteOr (finiteOr (mixSmoother.current, 1.0f), 1.0f);
    if (t > 1.0f)
        t = 1.0f;
    else if (t < 0.0f)
        t = 0.0f;
    const float dryShare = 1.0f - t;
    const float o = outputGainMemo.gainFor (finiteOr (outputGainSmoother.current, 0.0f));
    const float* dryL = dryLeft.data();
    const float* dryR = dryRight.data();
    for (uint32_t k = i; k < numSamples; ++k)
        left[k] = (dryShare * dryL[k] + t * left[k]) * o;
    for (uint32_t k = i; k < numSamples; ++k)
        right[k] = (dryShare * dryR[k] + t * right[k]) * o;
}

void CompressorEngine::process (float* left, float* right, uint32_t numSamples,
                                const ParameterSnapshot& snapshot)
{
    if (left == nullptr || right == nullptr || numSamples == 0)
        return;

    // Non-finite parameters fall back to neutral values: 0 dB for the gains, fully wet for the
    // mix.
    inputGainSmoother.setTarget (finiteOr (snapshot.inputGainDb, 0.0f));
    mixSmoother.setTarget (finiteOr (snapshot.mix, 1.0f));
    outputGainSmoother.setTarget (finiteOr (snapshot.outputGainDb, 0.0f));

    // A switched-off stage is still called, with amount 0, so its own smoother fades it out
    // instead of cutting it off.
    const std::array<float, numStages> amounts{snapshot.cleanActive ? snapshot.cleanAmount : 0.0f,
                                               snapshot.optoActive ? snapshot.optoAmount : 0.0f,
                                               snapshot.fetActive ? snapshot.fetAmount : 0.0f};

    if (numSamples <= dryLeft.size())
    {
        // The dry copy must be taken before the input gain overwrites the buffers; at mix 0 the
        // output is then the original input times the output gain.
        std::copy (left, left + numSamples, dryLeft.begin());
        std::copy (right, right + numSamples, dryRight.begin());
        applyInputGainBlock (left, right, numSamples);
        for (int s = 0; s < numStages; ++s)
            stages[static_cast<size_t> (s)].process (left, right, numSamples,
                                                     amounts[static_cast<size_t> (s)]);
        applyMixAndOutputBlock (left, right, numSamples);
    }
    else
    {
        // Each sample passes the whole chain before the next one starts, so two local floats are
        // enough to hold the dry signal.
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
