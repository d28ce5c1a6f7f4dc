/*
 * Tests the layer around the core: smoothing of the amount, the decision to skip a block, and the
 * gain reduction meter. A stage takes a new amount as its smoother's target, and it may skip a
 * block only once the amount and the decaying state are all negligible. Whether a block was
 * skipped cannot be read from the stage, so the Block helper finds out with a NaN. The meter tests
 * call updateMeter directly, one call per sample.
 */
#include "TestSignals.h"

#include "engine/CompressorStage.h"
#include "engine/StagePresets.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using vela_test::bitsOf;

namespace
{
constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();

CompressorStage preparedStage (const StageSettings& settings = optoStageSettings(), double rate = 48000.0)
{
    CompressorStage stage;
    // The last argument is the amount smoothing time in ms: 20 ms is 960 samples at 48 kHz, hence
    // the coefficient exp(-1 / 960) = 0.9989589 checked after reset.
    stage.prepare (EngineSpec{rate, 512, 2}, settings, 20.0f);
    return stage;
}

// A block with a NaN in it: a processed block turns it into 0, a skipped one keeps it.
struct Block
{
    std::vector<float> left = std::vector<float> (64, 0.25f);
    std::vector<float> right = std::vector<float> (64, -0.25f);

    Block() { left[3] = nanValue; }

    void runThrough (CompressorStage& stage, float amount)
    {
        stage.process (left.data(), right.data(), static_cast<uint32_t> (left.size()), amount);
    }

    bool wasSkipped() const { return std::isnan (left[3]); }
    bool passedUnchanged() const
    {
        // Index 3 is left out because the NaN there may have become 0. A block on the idle path
        // therefore counts as unchanged although it was not skipped.
        for (size_t i = 0; i < left.size(); ++i)
            if (i != 3 && (left[i] != 0.25f || right[i] != -0.25f))
                return false;
        return true;
    }
};

void compressFor (CompressorStage& stage, float amount, size_t numSamples)
{
    auto signal = vela_test::makeNoiseBursts (numSamples);
    // Only whole blocks are run and the rest is dropped: 48000 samples give 93 blocks, or 47616
    // samples.
    for (size_t at = 0; at + 512 <= numSamples; at += 512)
        stage.process (signal.left.data() + at, signal.right.data() + at, 512, amount);
}
} // namespace

TEST (CompressorStage, PrepareDerivesMeterCoefficients)
{
    for (const double rate : {48000.0, 0.0, -1.0, static_cast<double> (nanValue)})
    {
        SCOPED_TRACE (rate);
        const CompressorStage stage = preparedStage (optoStageSettings(), rate);
        EXPECT_EQ (stage.sampleRate, 48000.0);
        EXPECT_EQ (stage.meterAttackCoef, 0.99791884f);
        // 150 ms is 7200 samples, and exp(-1 / 7200) = 0.99986112. The attack coefficient belongs
        // to 10 ms.
        EXPECT_EQ (stage.meterReleaseCoef, 0.99986112f);
        EXPECT_EQ (stage.core.variant, CoreVariant::opto);
        EXPECT_EQ (stage.amountSmoother.current, 0.0f);
        EXPECT_EQ (stage.meterValueDb, 0.0f);
    }
}

TEST (CompressorStage, EmptyCallsChangeNothing)
{
    CompressorStage stage = preparedStage();
    float sample = nanValue;
    stage.process (nullptr, &sample, 1, 0.5f);
    stage.process (&sample, nullptr, 1, 0.5f);
    stage.process (&sample, &sample, 0, 0.5f);
    // A target still at 0 shows that the call returned before it took over the amount of 0.5.
    EXPECT_EQ (stage.amountSmoother.target, 0.0f);
    EXPECT_TRUE (std::isnan (sample));
}

TEST (CompressorStage, SkipTestAtRest)
{
    const struct
    {
        const char* name;
        float amount;
        bool skipped;
        bool unchanged;
        // The target is stored even when the block is skipped, as the 5e-7 case shows. Skipping
        // needs a value strictly below 1e-6, so exactly 1e-6 still runs.
        float target;
    } cases[] = {
        {"NaN amount counts as off", nanValue, true, true, 0.0f},
        {"below 1e-6", 5e-7f, true, true, 5e-7f},
        {"exactly 1e-6 runs the idle path", 1e-6f, false, true, 1e-6f},
        {"just above 1e-6 glides in on the idle path", 1.1e-6f, false, true, 1.1e-6f},
        {"a real amount compresses", 0.5f, false, false, 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CompressorStage stage = preparedStage();
        Block block;
        block.runThrough (stage, c.amount);
        EXPECT_EQ (block.wasSkipped(), c.skipped);
        EXPECT_EQ (block.passedUnchanged(), c.unchanged);
        EXPECT_EQ (stage.amountSmoother.target, c.target);
    }
}

TEST (CompressorStage, SwitchedOffStageFadesOutThenSkips)
{
    CompressorStage stage = preparedStage();
    compressFor (stage, 1.0f, 48000);
    ASSERT_GT (stage.meterValueDb, 1.0f);

    Block first;
    first.runThrough (stage, 0.0f);
    EXPECT_FALSE (first.wasSkipped());

    // Fading out: the meter falls with its 150 ms time and the envelopes with 10 ms.
    int blocks = 0;
    float meter = stage.meterValueDb;
    bool skipped = false;
    // The limit of 6000 blocks is 8 seconds of audio, which ends the loop if the stage never comes
    // to rest.
    while (!skipped && blocks < 6000)
    {
        Block block;
        block.runThrough (stage, 0.0f);
        skipped = block.wasSkipped();
        if (!skipped)
        {
            EXPECT_LE (stage.meterValueDb, meter);
            meter = stage.meterValueDb;
        }
        ++blocks;
    }
    EXPECT_TRUE (skipped);
    // Skipping needs every value below 1e-6, which a meter falling from several dB with a
    // 150 ms time reaches after roughly two to three seconds.
    EXPECT_GT (blocks * 64, 48000);
    EXPECT_LT (stage.meterValueDb, 1e-6f);
    // Values under 1e-7 are set to 0, so the meter cannot linger between 0 and that limit.
    EXPECT_TRUE (stage.meterValueDb == 0.0f || stage.meterValueDb >= 1e-7f);
}

TEST (CompressorStage, MeterRisesTowardsAConstantReduction)
{
    CompressorStage stage = preparedStage();
    stage.updateMeter (6.0f);
    // One attack step from 0: 6 * (1 - 0.99791884) = 0.01249. After 480 steps, one time constant,
    // it stands at 6 * (1 - 1/e) = 3.793.
    EXPECT_EQ (stage.meterValueDb, 0.012486935f);
    for (int n = 2; n <= 480; ++n)
        stage.updateMeter (6.0f);
    EXPECT_EQ (stage.meterValueDb, 3.7927134f);
    for (int n = 0; n < 48000; ++n)
    {
        stage.updateMeter (6.0f);
        ASSERT_LE (stage.meterValueDb, 6.0f);
    }
    // The meter stalls just short of 6: the next step would be about 2.4e-7, half the spacing of
    // floats in this range, and is lost in rounding.
    EXPECT_EQ (stage.meterValueDb, 5.9998856f);
}

TEST (CompressorStage, MeterFallsToExactlyZero)
{
    CompressorStage stage = preparedStage();
    stage.meterValueDb = 6.0f;
    stage.updateMeter (0.0f);
    EXPECT_EQ (stage.meterValueDb, 6.0f * 0.99986112f);
    int n = 1;
    while (stage.meterValueDb != 0.0f && n < 200000)
    {
        stage.updateMeter (0.0f);
        ++n;
    }
    // 6 * exp(-128952 / 7200) is about 1e-7, the point where the value is set to 0. That takes
    // about 2.7 seconds.
    EXPECT_EQ (n, 128952);
}

TEST (CompressorStage, MeterInputsThatHoldOrFall)
{
    const struct
    {
        const char* name;
        // All three count as a reduction of 0, so the meter takes one ordinary release step and no
        // NaN or infinity gets stuck in it.
        float reduction;
    } cases[] = {
        {"negative", -3.0f}, {"NaN", nanValue}, {"infinite", std::numeric_limits<float>::infinity()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CompressorStage stage = preparedStage();
        stage.meterValueDb = 2.0f;
        stage.updateMeter (c.reduction);
        EXPECT_EQ (stage.meterValueDb, 2.0f * 0.99986112f);
    }

    // A tie takes the release coefficient and holds the value.
    CompressorStage stage = preparedStage();
    stage.meterValueDb = 2.0f;
    stage.updateMeter (2.0f);
    EXPECT_EQ (stage.meterValueDb, 2.0f);
}

TEST (CompressorStage, ResetClearsDynamicsAndKeepsPreparation)
{
    CompressorStage stage = preparedStage (variMuStageSettings());
    compressFor (stage, 0.8f, 24000);
    ASSERT_GT (stage.meterValueDb, 0.0f);
    stage.reset();
    EXPECT_EQ (stage.meterValueDb, 0.0f);
    EXPECT_EQ (stage.amountSmoother.current, 0.0f);
    EXPECT_EQ (stage.amountSmoother.target, 0.0f);
    EXPECT_EQ (stage.core.reductionDb, 0.0f);
    EXPECT_EQ (stage.core.levelDb, -120.0f);
    EXPECT_EQ (stage.meterAttackCoef, 0.99791884f);
    EXPECT_EQ (stage.amountSmoother.coefficient, 0.9989589f);
    EXPECT_EQ (stage.core.variant, CoreVariant::variMu);

    // From reset the amount glides in again from 0.
    Block block;
    block.runThrough (stage, 1.0f);
    EXPECT_GT (stage.amountSmoother.current, 0.0f);
    // After 64 of the 960 samples in a time constant the amount has reached 1 - exp(-64 / 960),
    // about 0.065.
    EXPECT_LT (stage.amountSmoother.current, 0.1f);
}
