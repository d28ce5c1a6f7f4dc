// The engine's input gain, mix and output gain skip work once their smoothers stand still.
// This checks that against a plain per-sample version of the same path, bit for bit.

#include "TestSignals.h"

#include "engine/CompressorEngine.h"
#include "engine/StagePresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using vela_test::bitsOf;

namespace
{
constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();
constexpr float infValue = std::numeric_limits<float>::infinity();

// NaN and infinities give way to a fallback the caller picks: 0 dB for gains, 1 for the mix.
float finiteOrPlain (float v, float fallback)
{
    return std::isfinite (v) ? v : fallback;
}

// The power is taken in double and rounded to float once, at the end; another order of rounding
// could change the last bit and break the bitwise comparison. 6 dB gives about 1.9953.
float gainOf (float dB)
{
    return static_cast<float> (std::pow (10.0, static_cast<double> (finiteOrPlain (dB, 0.0f)) / 20.0));
}

// The weights add up to 1 after clamping: mix 0.3 with dry 0.5 and wet 0.2 gives 0.7 * 0.5 + 0.3 *
// 0.2 = 0.41. A zero weight does not hide a NaN or infinity, since 0 times either is NaN.
float blend (float dry, float wet, float mix)
{
    float t = finiteOrPlain (mix, 1.0f);
    if (t > 1.0f)
        t = 1.0f;
    else if (t < 0.0f)
        t = 0.0f;
    return (1.0f - t) * dry + t * wet;
}

// Takes the smoother by value, so the trial step moves a copy and the run is undisturbed.
// Comparing current with target instead would miss a smoother that stalls just short of its
// target.
bool atFixedPoint (OnePoleSmoother s)
{
    const float before = s.current;
    return bitsOf (s.getNextValue()) == bitsOf (before);
}

// The engine as written before any shortcut: both powers every sample, one smoother step each.
struct PlainEngine
{
    // Run in this order, which the amounts in process must follow.
    std::array<CompressorStage, 3> stages;
    OnePoleSmoother inputGain, mix, outputGain;
    std::vector<float> dryLeft, dryRight;

    void prepare (const EngineSpec& spec)
    {
        stages[0].prepare (spec, variMuStageSettings(), 20.0f);
        stages[1].prepare (spec, optoStageSettings(), 20.0f);
        stages[2].prepare (spec, fetStageSettings(), 10.0f);
        for (auto* s : {&inputGain, &mix, &outputGain})
            s->prepare (spec.sampleRate, 20.0f);
        // Needed after the smoothers' prepare, which sets the coefficient but keeps value and
        // target.
        reset();
        dryLeft.assign (spec.maxBlockSize, 0.0f);
        dryRight.assign (spec.maxBlockSize, 0.0f);
    }

    void reset()
    {
        for (auto& stage : stages)
            stage.reset();
        // Each smoother starts at rest on its neutral value, 0 dB or fully wet, so the first block
        // after a reset ramps from there.
        inputGain.setCurrentAndTarget (0.0f);
        mix.setCurrentAndTarget (1.0f);
        outputGain.setCurrentAndTarget (0.0f);
    }

    // One smoother step serves both channels; stepping per channel would double the speed of the
    // ramp. The smoothing happens in dB, before the conversion to a gain.
    void inputSample (float& l, float& r)
    {
        const float g = gainOf (finiteOrPlain (inputGain.getNextValue(), 0.0f));
        l = g * l;
        r = g * r;
    }

    // Output gain comes after the mix, so it scales the dry signal as well, while input gain
    // reaches only the wet one.
    void outputSample (float dryL, float dryR, float& l, float& r)
    {
        const float m = finiteOrPlain (mix.getNextValue(), 1.0f);
        const float o = gainOf (finiteOrPlain (outputGain.getNextValue(), 0.0f));
        l = blend (dryL, l, m) * o;
        r = blend (dryR, r, m) * o;
    }

    void process (float* l, float* r, uint32_t n, const ParameterSnapshot& p)
    {
        inputGain.setTarget (finiteOrPlain (p.inputGainDb, 0.0f));
        mix.setTarget (finiteOrPlain (p.mix, 1.0f));
        outputGain.setTarget (finiteOrPlain (p.outputGainDb, 0.0f));
        const float amounts[] = {p.cleanActive ? p.cleanAmount : 0.0f, p.optoActive ? p.optoAmount : 0.0f,
                                 p.fetActive ? p.fetAmount : 0.0f};
        // The dry buffers hold maxBlockSize samples, so only blocks up to that length can be
        // handled in three whole passes. A 700-sample block after preparing for 512 goes through
        // the loop below, one sample at a time.
        if (n <= dryLeft.size())
        {
            for (uint32_t i = 0; i < n; ++i)
            {
                // Saved before the gain overwrites the sample.
                dryLeft[i] = l[i];
                dryRight[i] = r[i];
                inputSample (l[i], r[i]);
            }
            for (size_t s = 0; s < 3; ++s)
                stages[s].process (l, r, n, amounts[s]);
            for (uint32_t i = 0; i < n; ++i)
                outputSample (dryLeft[i], dryRight[i], l[i], r[i]);
            return;
        }
        for (uint32_t i = 0; i < n; ++i)
        {
            const float dryL = l[i], dryR = r[i];
            inputSample (l[i], r[i]);
            for (size_t s = 0; s < 3; ++s)
                stages[s].process (&l[i], &r[i], 1, amounts[s]);
            outputSample (dryL, dryR, l[i], r[i]);
        }
    }
};

// Target and coefficient count too: a difference there would show in the output only later.
bool sameSmoother (const OnePoleSmoother& a, const OnePoleSmoother& b)
{
    return bitsOf (a.current) == bitsOf (b.current) && bitsOf (a.target) == bitsOf (b.target) &&
           bitsOf (a.coefficient) == bitsOf (b.coefficient);
}

ParameterSnapshot with (float inputDb, float mix, float outputDb, bool stagesOn = true)
{
    ParameterSnapshot p;
    p.cleanAmount = 0.6f;
    p.optoAmount = 0.4f;
    p.fetAmount = 0.5f;
    p.cleanActive = p.optoActive = p.fetActive = stagesOn;
    p.inputGainDb = inputDb;
    p.mix = mix;
    p.outputGainDb = outputDb;
    return p;
}

// One stretch of the run: a snapshot held for a number of samples, sent in blocks of one size.
struct Segment
{
    const char* what;
    ParameterSnapshot snapshot;
    size_t samples;
    size_t blockSize;
    bool resetFirst = false;
};
} // namespace

TEST (EngineGainPath, MatchesThePlainPerSamplePathBitForBit)
{
    constexpr uint32_t maxBlock = 512;
    ParameterSnapshot someStagesOn = with (3.0f, 0.6f, -2.0f);
    someStagesOn.optoActive = false;

    // The order matters: each segment after the first starts from the state left by the one
    // before, unless it resets. Repeating a snapshot gives a stretch with the smoothers at rest,
    // and changing it starts a new ramp.
    const std::vector<Segment> segments = {
        {"defaults, settled from the start", ParameterSnapshot{}, 12000, 512},
        {"all three moving, odd blocks", with (6.0f, 0.8f, -3.0f), 48000, 37},
        {"settled, full blocks", with (6.0f, 0.8f, -3.0f), 20000, 512},
        {"stages off, dry only", with (-4.0f, 0.0f, 5.0f, false), 60000, 511},
        {"only the mix moves", with (-4.0f, 0.5f, 5.0f, false), 40000, 256},
        {"mix above 1 is clamped", with (-4.0f, 1.5f, 5.0f), 40000, 300},
        {"mix below 0 is clamped", with (2.0f, -0.5f, 0.0f), 40000, 300},
        {"non-finite targets fall back", with (infValue, nanValue, -infValue), 40000, 129},
        {"negative zero gains", with (-0.0f, 1.0f, -0.0f, false), 30000, 512},
        {"some stages on, blocks longer than prepared", someStagesOn, 30000, 700},
        {"one-sample blocks", with (-6.0f, 0.9f, 1.0f), 3000, 1},
        {"reset, then a new setting", with (12.0f, 0.3f, -12.0f), 40000, 509, true},
        {"settled again, last partial block", with (12.0f, 0.3f, -12.0f), 30001, 512},
    };

    size_t total = 0;
    for (const auto& s : segments)
        total += s.samples;
    auto signal = vela_test::makeNoiseBursts (total);
    // Non-finite samples while everything is settled: mix 0.3 and full dry further on.
    signal.left[12000 + 48000 + 5000] = nanValue;
    // Index 65000 lies 5000 samples into the third segment, at mix 0.8; index 110007 lies 30007
    // samples into the fourth, where the mix is 0.
    signal.right[12000 + 48000 + 20000 + 30007] = infValue;
    auto plainSignal = signal;

    CompressorEngine engine;
    PlainEngine plain;
    engine.prepare (EngineSpec{48000.0, maxBlock, 2});
    plain.prepare (EngineSpec{48000.0, maxBlock, 2});

    int blocksStartingSettled = 0;
    size_t at = 0;
    for (const auto& s : segments)
    {
        SCOPED_TRACE (s.what);
        if (s.resetFirst)
        {
            engine.reset();
            plain.reset();
        }
        for (size_t done = 0; done < s.samples; done += s.blockSize)
        {
            // With 30001 samples in blocks of 512, 58 full blocks leave a last one of 305.
            const auto n = static_cast<uint32_t> (std::min (s.blockSize, s.samples - done));
            // Asked before process sets the targets, so a segment's first block is judged by the
            // targets already in place.
            if (atFixedPoint (plain.inputGain) && atFixedPoint (plain.mix) && atFixedPoint (plain.outputGain))
                ++blocksStartingSettled;
            engine.process (signal.left.data() + at, signal.right.data() + at, n, s.snapshot);
            plain.process (plainSignal.left.data() + at, plainSignal.right.data() + at, n, s.snapshot);
            // Bits are compared because a NaN differs even from itself under !=.
            for (size_t i = at; i < at + n; ++i)
                if (bitsOf (signal.left[i]) != bitsOf (plainSignal.left[i]) ||
                    bitsOf (signal.right[i]) != bitsOf (plainSignal.right[i]))
                    FAIL() << "sample " << i << ": " << signal.left[i] << ", " << signal.right[i] << " vs "
                           << plainSignal.left[i] << ", " << plainSignal.right[i];
            // Equal output is not enough: a smoother left behind by a skipped step would start the
            // next ramp from another value.
            ASSERT_TRUE (sameSmoother (engine.inputGainSmoother, plain.inputGain)) << "at " << at;
            ASSERT_TRUE (sameSmoother (engine.mixSmoother, plain.mix)) << "at " << at;
            ASSERT_TRUE (sameSmoother (engine.outputGainSmoother, plain.outputGain)) << "at " << at;
            for (size_t k = 0; k < 3; ++k)
                ASSERT_EQ (bitsOf (engine.stageGainReductionDb[k]), bitsOf (plain.stages[k].meterValueDb));
            at += n;
        }
    }

    // The dry share carries both bad samples through: 0.2 * NaN at mix 0.8, and infinity at full
    // weight at mix 0.
    EXPECT_FALSE (std::isfinite (signal.left[12000 + 48000 + 5000]));
    EXPECT_FALSE (std::isfinite (signal.right[12000 + 48000 + 20000 + 30007]));
    // The run has to spend much of its time with all three smoothers standing still, or the
    // constant-gain loops were never compared.
    EXPECT_GT (blocksStartingSettled, 500);
}

// A smoother that comes to rest in the middle of a block: the samples before and after the
// point of rest run through different loops and must join without a seam.
TEST (EngineGainPath, SettlingInsideABlockJoinsWithoutASeam)
{
    struct Case
    {
        const char* what;
        float inputDb, mix, outputDb;
    };
    // The first three cases move one smoother while the other two sit on their reset values, so
    // each is seen coming to rest alone.
    const Case cases[] = {
        {"input gain", 0.001f, 1.0f, 0.0f},
        {"mix", 0.0f, 0.9f, 0.0f},
        {"output gain", 0.0f, 1.0f, -0.001f},
        {"all three", 0.002f, 0.8f, 0.003f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CompressorEngine engine;
        PlainEngine plain;
        engine.prepare (EngineSpec{48000.0, 4096, 2});
        plain.prepare (EngineSpec{48000.0, 4096, 2});
        // At 48 kHz the 20 ms time constant is 960 samples, so eight blocks of 4096 span about 34
        // of them, enough for each ramp to come to rest.
        auto signal = vela_test::makeNoiseBursts (4096 * 8, 48000.0, 4242u);
        auto plainSignal = signal;
        const ParameterSnapshot p = with (c.inputDb, c.mix, c.outputDb, false);
        bool settledInsideABlock = false;
        for (size_t at = 0; at < signal.size(); at += 4096)
        {
            // True before the first block, as the new targets have not arrived yet, so that block
            // cannot count as one where a smoother settled.
            const bool settledBefore =
                atFixedPoint (plain.inputGain) && atFixedPoint (plain.mix) && atFixedPoint (plain.outputGain);
            engine.process (signal.left.data() + at, signal.right.data() + at, 4096, p);
            plain.process (plainSignal.left.data() + at, plainSignal.right.data() + at, 4096, p);
            // Settled now, but the first step of the block still moved.
            if (!settledBefore && atFixedPoint (plain.inputGain) && atFixedPoint (plain.mix) &&
                atFixedPoint (plain.outputGain))
                settledInsideABlock = true;
        }
        // Without this, a change in block size or time constant could leave the seam untested and
        // the case still passing.
        EXPECT_TRUE (settledInsideABlock);
        for (size_t i = 0; i < signal.size(); ++i)
            ASSERT_EQ (bitsOf (signal.left[i]), bitsOf (plainSignal.left[i])) << "left " << i;
        for (size_t i = 0; i < signal.size(); ++i)
            ASSERT_EQ (bitsOf (signal.right[i]), bitsOf (plainSignal.right[i])) << "right " << i;
        EXPECT_TRUE (sameSmoother (engine.inputGainSmoother, plain.inputGain));
        EXPECT_TRUE (sameSmoother (engine.mixSmoother, plain.mix));
        EXPECT_TRUE (sameSmoother (engine.outputGainSmoother, plain.outputGain));
    }
}
