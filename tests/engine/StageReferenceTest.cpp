/*
 * Runs the real CompressorStage and a plain per-sample loop over the same signal and demands
 * identical bits in both output and state. The plan supplies block sizes and amounts, and each
 * preset starts with a prepared stage and its copy. Both then process their own copy of the signal
 * in place, block by block, with state carried across blocks. After each block the stage state is
 * compared first, then the samples.
 */
#include "CoreStateCompare.h"
#include "ReferenceCore.h"
#include "TestSignals.h"

#include "engine/CompressorStage.h"
#include "engine/StagePresets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

using vela_test::bitsOf;

namespace
{
constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();

// The stage's block as a plain loop over the plain core transcription: one smoother step,
// one core sample and one meter step per sample, nothing chosen in advance or reused.
void referenceStageBlock (CompressorStage& s, float* left, float* right, uint32_t n, float amount)
{
    if (left == nullptr || right == nullptr || n == 0)
        return;
    const bool finiteAmount = std::isfinite (amount);
    // The target is set before the skip test below, so a smoother still on its way down from an
    // earlier amount keeps the block running.
    s.amountSmoother.setTarget (finiteAmount ? amount : 0.0f);
    if (!(finiteAmount && amount > 1e-6f))
    {
        const auto small = [] (float v) { return std::abs (v) < 1e-6f; };
        // A block is skipped only when the smoother, both core outputs and the meter have all
        // faded. Skipping leaves the samples untouched, non-finite ones included, and advances no
        // state.
        if (small (s.amountSmoother.current) && small (s.amountSmoother.target) &&
            small (s.core.reductionOutDb) && small (s.core.makeupOutDb) && small (s.meterValueDb))
            return;
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        const float a = s.amountSmoother.getNextValue();
        float outLeft = 0.0f;
        float outRight = 0.0f;
        vela_test::ReferenceCore{s.core}.process (left[i], right[i], a, outLeft, outRight);
        left[i] = outLeft;
        right[i] = outRight;
        float g = s.core.reductionOutDb;
        g = std::isfinite (g) ? g : 0.0f;
        g = std::max (g, 0.0f);
        // The meter coefficient weighs the old reading, and the attack one applies only while the
        // reduction is above it.
        const float c = g > s.meterValueDb ? s.meterAttackCoef : s.meterReleaseCoef;
        s.meterValueDb = (1.0f - c) * g + c * s.meterValueDb;
        // Snapping tiny readings to exactly 0 ends the exponential tail; a non-finite reading is
        // cleared in the same way.
        if (!std::isfinite (s.meterValueDb) || std::abs (s.meterValueDb) < 1e-7f)
            s.meterValueDb = 0.0f;
    }
}

// Compares bit patterns because == would treat 0 and -0 as equal and NaN as different from itself.
bool sameStage (const CompressorStage& a, const CompressorStage& b)
{
    return bitsOf (a.amountSmoother.current) == bitsOf (b.amountSmoother.current) &&
           bitsOf (a.amountSmoother.target) == bitsOf (b.amountSmoother.target) &&
           bitsOf (a.meterValueDb) == bitsOf (b.meterValueDb) && vela_test::sameState (a.core, b.core);
}

// Block sizes and amounts as a host and a user would produce them: odd sizes, a knob
// being turned, the switch going off and on, and the odd unusable value.
struct BlockPlan
{
    uint32_t size;
    float amount;
};

std::vector<BlockPlan> blockPlan()
{
    std::vector<BlockPlan> plan;
    // The 1000 exceeds the 512 passed to prepare, so a block larger than announced is covered too.
    const uint32_t sizes[] = {512, 1, 7, 64, 480, 1000, 3, 256};
    for (int k = 0; k < 900; ++k)
    {
        float amount = 0.5f;
        if (k < 60)
            amount = static_cast<float> (k) / 60.0f;
        else if (k < 200)
            amount = 0.5f;
        else if (k < 420)
            amount = 0.0f; // switched off: fades out, then blocks are skipped
        else if (k < 430)
            amount = 1e-6f;
        else if (k < 440)
            amount = 1.1e-6f;
        else if (k < 600)
            amount = (k % 10 == 0) ? nanValue : 0.9f;
        else
            amount = 0.25f + 0.5f * static_cast<float> (k % 40) / 40.0f;
        // Sizes repeat every 8 blocks and the last amount ramp every 40, climbing from 0.25 to
        // 0.7375 before it drops back.
        plan.push_back ({sizes[k % 8], amount});
    }
    return plan;
}
} // namespace

TEST (StageReference, BlocksMatchThePlainLoopBitForBit)
{
    const struct
    {
        const char* name;
        StageSettings (*make)();
        float smoothingMs;
    } cases[] = {
        {"variMu", variMuStageSettings, 20.0f},
        {"opto", optoStageSettings, 20.0f},
        {"fet", fetStageSettings, 10.0f},
        {"default", [] { return StageSettings{}; }, 20.0f},
    };
    const auto plan = blockPlan();
    size_t total = 0;
    for (const auto& b : plan)
        total += b.size;
    auto signal = vela_test::makeNoiseBursts (total);
    // These three samples fall in blocks 44, 80 and 117, where the amount is above zero, so they
    // reach the detector. Squaring 1e30 overflows a float and exercises the reset of the mean
    // square.
    signal.left[12345] = nanValue;
    signal.right[23456] = std::numeric_limits<float>::infinity();
    signal.left[34567] = 1e30f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CompressorStage stage;
        stage.prepare (EngineSpec{44100.0, 512, 2}, c.make(), c.smoothingMs);
        // Copied after prepare, so both sides start from the same coefficients and state.
        CompressorStage reference = stage;
        auto fast = signal;
        auto plain = signal;
        size_t at = 0;
        for (size_t k = 0; k < plan.size(); ++k)
        {
            const auto [n, amount] = plan[k];
            stage.process (fast.left.data() + at, fast.right.data() + at, n, amount);
            referenceStageBlock (reference, plain.left.data() + at, plain.right.data() + at, n, amount);
            bool same = sameStage (stage, reference);
            for (size_t i = at; i < at + n && same; ++i)
                same = bitsOf (fast.left[i]) == bitsOf (plain.left[i]) &&
                       bitsOf (fast.right[i]) == bitsOf (plain.right[i]);
            if (!same)
            {
                ADD_FAILURE() << "block " << k << " (samples " << at << " to " << at + n << ") differs";
                // Once the state differs, later blocks would differ as a consequence, so only the
                // first mismatch is reported for each preset.
                break;
            }
            at += n;
        }
    }
}
