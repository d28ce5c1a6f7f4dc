/*
 * Runs whole stereo signals through a CompressorEngine and checks the chain of input gain, three
 * stages, dry/wet mix and output gain from outside. The run helper cuts a signal into blocks and
 * returns the processed copy, which the tests compare with the input or with a second engine fed
 * in an equivalent way. Smoothers start from their reset values, so tests of settled behaviour
 * first process a second of audio and only then measure. Many comparisons are bit-exact, so state
 * left over from one run would show in the next.
 */
#include "TestSignals.h"

#include "engine/CompressorEngine.h"
#include "engine/DbToGainTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using vela_test::bitsOf;

namespace
{
constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();
constexpr float infValue = std::numeric_limits<float>::infinity();

CompressorEngine preparedEngine (uint32_t maxBlockSize = 512)
{
    CompressorEngine engine;
    engine.prepare (EngineSpec{48000.0, maxBlockSize, 2});
    return engine;
}

ParameterSnapshot allStagesOff()
{
    ParameterSnapshot p;
    p.cleanActive = false;
    p.optoActive = false;
    p.fetActive = false;
    return p;
}

ParameterSnapshot working()
{
    ParameterSnapshot p;
    p.cleanAmount = 0.7f;
    p.optoAmount = 0.5f;
    p.fetAmount = 0.4f;
    p.inputGainDb = 6.0f;
    p.mix = 0.8f;
    p.outputGainDb = -3.0f;
    return p;
}

// Processes a whole signal in blocks of the given size and returns it.
vela_test::StereoSignal run (CompressorEngine& engine, vela_test::StereoSignal signal, size_t blockSize,
                             const ParameterSnapshot& snapshot)
{
    // The signal was taken by value and is processed in place, so the caller's original stays
    // available for comparison. The last block is shorter when the length is no multiple of
    // blockSize.
    for (size_t at = 0; at < signal.size(); at += blockSize)
    {
        const auto n = static_cast<uint32_t> (std::min (blockSize, signal.size() - at));
        engine.process (signal.left.data() + at, signal.right.data() + at, n, snapshot);
    }
    return signal;
}

// Index of the first sample whose bits differ, or -1.
long firstDifference (const vela_test::StereoSignal& a, const vela_test::StereoSignal& b)
{
    // Comparing bits instead of values lets identical NaNs count as equal and tells -0 from +0,
    // which == would do the other way round.
    for (size_t i = 0; i < a.size(); ++i)
        if (bitsOf (a.left[i]) != bitsOf (b.left[i]) || bitsOf (a.right[i]) != bitsOf (b.right[i]))
            return static_cast<long> (i);
    return -1;
}
} // namespace

TEST (CompressorEngine, MeterValuesAfterPrepareResetAndEmptyCalls)
{
    CompressorEngine engine = preparedEngine();
    EXPECT_EQ (engine.stageGainReductionDb, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ (engine.dryLeft.size(), 512u);

    run (engine, vela_test::makeNoiseBursts (24000), 512, working());
    const auto afterAudio = engine.stageGainReductionDb;
    for (const float gr : afterAudio)
        EXPECT_GT (gr, 0.0f);

    float sample = 0.5f;
    // A length of 0 and a null channel must both return before touching audio or meters, so the
    // last readings stay on display and the sample keeps its value.
    engine.process (&sample, &sample, 0, working());
    engine.process (nullptr, &sample, 1, working());
    EXPECT_EQ (engine.stageGainReductionDb, afterAudio);
    EXPECT_EQ (sample, 0.5f);

    engine.reset();
    EXPECT_EQ (engine.stageGainReductionDb, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    // Reset puts the mix at fully wet and the gain at 0 dB, the points from which the smoothers
    // glide to the next snapshot.
    EXPECT_EQ (engine.mixSmoother.current, 1.0f);
    EXPECT_EQ (engine.inputGainSmoother.current, 0.0f);
    EXPECT_EQ (engine.dryLeft.size(), 512u);
}

TEST (CompressorEngine, SettledDryMixIsTheInputTimesTheOutputGain)
{
    CompressorEngine engine = preparedEngine();
    ParameterSnapshot p = working();
    // A large input gain makes a mistake visible: the dry copy has to be taken before this gain,
    // or the output would be about 16 times too loud.
    p.inputGainDb = 24.0f;
    p.mix = 0.0f;
    p.outputGainDb = 5.0f;
    run (engine, vela_test::makeNoiseBursts (48000), 512, p);
    // The mix must have reached exactly 0. Any wet remainder, however small, could break the exact
    // equality below.
    ASSERT_EQ (engine.mixSmoother.current, 0.0f);

    const auto input = vela_test::makeNoiseBursts (4096, 48000.0, 777u);
    const auto output = run (engine, input, 512, p);
    // Reads the gain from where the smoother really stands, since it may come to rest a rounding
    // step away from 5 dB.
    const float outputGain = dbToGainDirect (engine.outputGainSmoother.current);
    for (size_t i = 0; i < input.size(); ++i)
    {
        ASSERT_EQ (output.left[i], input.left[i] * outputGain) << i;
        ASSERT_EQ (output.right[i], input.right[i] * outputGain) << i;
    }
}

TEST (CompressorEngine, OppositeGainsAroundIdleStagesCancel)
{
    CompressorEngine engine = preparedEngine();
    ParameterSnapshot p = allStagesOff();
    p.inputGainDb = 6.0f;
    p.outputGainDb = -6.0f;
    run (engine, vela_test::makeNoiseBursts (48000), 512, p);

    const auto input = vela_test::makeNoiseBursts (4096, 48000.0, 99u);
    const auto output = run (engine, input, 256, p);
    for (size_t i = 0; i < input.size(); ++i)
    {
        // The two gains multiply to 1 only up to rounding. The tolerance scales with the signal: a
        // sample of 0.5 may be off by 6e-7.
        ASSERT_NEAR (output.left[i], input.left[i], 4e-7f * (1.0f + std::abs (input.left[i]))) << i;
        ASSERT_NEAR (output.right[i], input.right[i], 4e-7f * (1.0f + std::abs (input.right[i]))) << i;
    }
}

TEST (CompressorEngine, InputGainGlidesInAfterPrepareAndReset)
{
    ParameterSnapshot p = allStagesOff();
    p.inputGainDb = 12.0f;
    CompressorEngine engine = preparedEngine (1024);
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE (pass == 0 ? "after prepare" : "after reset");
        vela_test::StereoSignal ones;
        // With a constant input of 1 the output is the gain itself, so its logarithm reads the
        // glide directly in dB.
        ones.left.assign (4800, 1.0f);
        ones.right.assign (4800, 1.0f);
        const auto out = run (engine, ones, 480, p);
        const auto dB = [&] (size_t i) { return 20.0 * std::log10 (static_cast<double> (out.left[i])); };
        // The first sample has moved only one step of the 20 ms curve; after 20 ms the gain
        // has covered 1 - 1/e of the way; after 100 ms it is nearly there.
        EXPECT_NEAR (dB (0), 12.0 * (1.0 - 0.9989589), 1e-5);
        EXPECT_NEAR (dB (959), 12.0 * (1.0 - std::exp (-1.0)), 0.01);
        // 4800 samples are five time constants, so the gain stands at 12 * (1 - exp(-5)) = 11.92
        // dB, inside the tolerance of 0.1.
        EXPECT_NEAR (dB (4799), 12.0, 0.1);
        EXPECT_EQ (out.left, out.right);
        engine.reset();
    }
}

TEST (CompressorEngine, LongBlocksMatchShortBlocksBitForBit)
{
    const auto input = vela_test::makeNoiseBursts (48000);
    CompressorEngine shortBlocks = preparedEngine (256);
    CompressorEngine longBlocks = preparedEngine (256);
    const ParameterSnapshot p = working();
    const auto expected = run (shortBlocks, input, 256, p);
    // A call of 4000 samples exceeds the 256 the dry buffer holds. It has to be worked through in
    // pieces, 15 of 256 and one of 160 if cut at full length, without the buffer growing and
    // without the cuts changing a bit.
    const auto actual = run (longBlocks, input, 4000, p);
    EXPECT_EQ (firstDifference (expected, actual), -1);
    EXPECT_EQ (shortBlocks.stageGainReductionDb, longBlocks.stageGainReductionDb);
    EXPECT_EQ (longBlocks.dryLeft.size(), 256u);

    // Never prepared: every block takes the one-sample route and the smoothers jump.
    CompressorEngine unprepared;
    const auto fromUnprepared = run (unprepared, vela_test::makeNoiseBursts (2048), 512, p);
    for (const float v : fromUnprepared.left)
        ASSERT_TRUE (std::isfinite (v));
}

TEST (CompressorEngine, NonFiniteParametersFallBack)
{
    const struct
    {
        const char* name;
        void (*spoil) (ParameterSnapshot&);
        void (*equivalent) (ParameterSnapshot&);
    } cases[] = {
        {"NaN mix acts as 1", [] (ParameterSnapshot& p) { p.mix = nanValue; },
         [] (ParameterSnapshot& p) { p.mix = 1.0f; }},
        {"mix above 1 acts as 1", [] (ParameterSnapshot& p) { p.mix = 3.0f; },
         [] (ParameterSnapshot& p) { p.mix = 1.0f; }},
        {"infinite input gain acts as 0 dB", [] (ParameterSnapshot& p) { p.inputGainDb = infValue; },
         [] (ParameterSnapshot& p) { p.inputGainDb = 0.0f; }},
        {"minus infinite output gain acts as 0 dB", [] (ParameterSnapshot& p) { p.outputGainDb = -infValue; },
         [] (ParameterSnapshot& p) { p.outputGainDb = 0.0f; }},
        {"NaN amount acts as off", [] (ParameterSnapshot& p) { p.optoAmount = nanValue; },
         [] (ParameterSnapshot& p) { p.optoActive = false; }},
    };
    const auto input = vela_test::makeNoiseBursts (24000);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ParameterSnapshot spoilt = working();
        ParameterSnapshot equivalent = working();
        c.spoil (spoilt);
        c.equivalent (equivalent);
        CompressorEngine a = preparedEngine();
        CompressorEngine b = preparedEngine();
        // Both engines start fresh and see the same input, so the spoilt parameter has to behave
        // exactly like its replacement from the first sample on, glides included.
        EXPECT_EQ (firstDifference (run (a, input, 512, spoilt), run (b, input, 512, equivalent)), -1);
        EXPECT_EQ (a.stageGainReductionDb, b.stageGainReductionDb);
    }
}

TEST (CompressorEngine, NonFiniteSampleComesOutAndSpoilsNothing)
{
    for (const float mix : {1.0f, 0.0f, 0.5f})
    {
        SCOPED_TRACE (mix);
        ParameterSnapshot p = working();
        p.mix = mix;
        auto clean = vela_test::makeNoiseBursts (12000);
        auto spoilt = clean;
        // The reference run gets a 0 where the other gets NaN or infinity, because the stages
        // replace a non-finite sample by 0 before it can reach their envelopes.
        clean.left[5000] = 0.0f;
        spoilt.left[5000] = nanValue;
        clean.right[7000] = 0.0f;
        spoilt.right[7000] = infValue;
        CompressorEngine a = preparedEngine();
        CompressorEngine b = preparedEngine();
        auto fromClean = run (a, clean, 512, p);
        const auto fromSpoilt = run (b, spoilt, 512, p);
        EXPECT_TRUE (std::isnan (fromSpoilt.left[5000]));
        // Tested as not finite rather than as infinite: at full wet the dry infinity is multiplied
        // by 0, which gives NaN.
        EXPECT_FALSE (std::isfinite (fromSpoilt.right[7000]));
        // Apart from those two samples the outputs are the ones a 0 would have given.
        fromClean.left[5000] = fromSpoilt.left[5000];
        // With both odd samples copied over, the comparison covers the rest, including the other
        // channel at the same positions and everything that follows.
        fromClean.right[7000] = fromSpoilt.right[7000];
        EXPECT_EQ (firstDifference (fromClean, fromSpoilt), -1);
    }
}

TEST (CompressorEngine, BlendDryWet)
{
    const struct
    {
        // Limited to 0 to 1, with NaN falling back to fully wet. A mix of 0.25 gives 2 * 0.75 + 4
        // * 0.25 = 2.5.
        float mix;
        float expected;
    } cases[] = {{0.0f, 2.0f}, {1.0f, 4.0f},     {0.25f, 2.5f},   {-1.0f, 2.0f},
                 {5.0f, 4.0f}, {nanValue, 4.0f}, {infValue, 4.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mix);
        EXPECT_EQ (CompressorEngine::blendDryWet (2.0f, 4.0f, c.mix), c.expected);
    }
    // The dry value is weighted even at full wet, so a NaN in it always shows.
    EXPECT_TRUE (std::isnan (CompressorEngine::blendDryWet (nanValue, 4.0f, 1.0f)));
}
