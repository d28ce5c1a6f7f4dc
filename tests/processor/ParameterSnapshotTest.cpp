/*
 * Checks how raw atomic parameter values become a ParameterSnapshot, first for a single switch
 * through readBoolParameter, then for a whole array of pointers through readParameterSnapshot, and
 * last through a processor whose parameters are set by ID. The array is addressed by position:
 * slots 0 to 2 hold the clean, opto and fet amounts, slot 3 the clean switch, and slots 6 to 8
 * input gain, mix and output gain. A null pointer stands for a missing parameter and yields the
 * default, while odd float values such as NaN go through unchanged.
 */
#include "ProcessorTestSupport.h"

#include "processor/ParameterSnapshotReader.h"

#include <limits>

using namespace processor_test;

namespace
{
constexpr float qnan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
} // namespace

TEST (ParameterSnapshot, SwitchIsOnFromOneHalfAndNaNIsOff)
{
    struct Case
    {
        float raw;
        bool expected;
    };
    // std::nextafter (0.5f, 0.0f) is the largest float below one half, so this pair of cases pins
    // the threshold to exactly 0.5, itself included.
    const Case cases[] = {
        {0.0f, false}, {std::nextafter (0.5f, 0.0f), false},
        {0.5f, true},  {1.0f, true},
        {qnan, false}, {inf, true},
        {-inf, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.raw);
        const std::atomic<float> raw{c.raw};
        // The default passed in is the opposite of the expected answer, so a reader that fell back
        // to it would fail.
        EXPECT_EQ (readBoolParameter (&raw, !c.expected), c.expected);
    }
    EXPECT_TRUE (readBoolParameter (nullptr, true));
    EXPECT_FALSE (readBoolParameter (nullptr, false));
}

TEST (ParameterSnapshot, MissingParametersKeepTheirDefaults)
{
    const RawParameterValues none{};
    const ParameterSnapshot snapshot = readParameterSnapshot (none);
    const ParameterSnapshot defaults;
    EXPECT_EQ (snapshot.cleanAmount, defaults.cleanAmount);
    EXPECT_EQ (snapshot.optoAmount, defaults.optoAmount);
    EXPECT_EQ (snapshot.fetAmount, defaults.fetAmount);
    // Literal values here catch a changed default, which comparing with a default-constructed
    // snapshot would let through.
    EXPECT_TRUE (snapshot.cleanActive);
    EXPECT_TRUE (snapshot.optoActive);
    EXPECT_TRUE (snapshot.fetActive);
    EXPECT_EQ (snapshot.inputGainDb, 0.0f);
    EXPECT_EQ (snapshot.mix, 1.0f);
    EXPECT_EQ (snapshot.outputGainDb, 0.0f);

    // Only the missing one keeps its default.
    const std::atomic<float> off{0.0f};
    const std::atomic<float> quiet{-6.0f};
    RawParameterValues some{};
    // Slot 3 is the clean switch and slot 8 the output gain; the other slots stay null.
    some[3] = &off;
    some[8] = &quiet;
    const ParameterSnapshot partial = readParameterSnapshot (some);
    EXPECT_FALSE (partial.cleanActive);
    EXPECT_TRUE (partial.optoActive);
    EXPECT_EQ (partial.outputGainDb, -6.0f);
    EXPECT_EQ (partial.mix, 1.0f);
}

TEST (ParameterSnapshot, FloatValuesPassUncheckedForTheEngineToHandle)
{
    const std::atomic<float> values[9] = {{qnan}, {2.5f}, {-1.0f}, {1.0f},  {1.0f},
                                          {1.0f}, {inf},  {qnan},  {-40.0f}};
    RawParameterValues raw{};
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = &values[i];
    const ParameterSnapshot s = readParameterSnapshot (raw);
    // NaN is unequal to itself, so EXPECT_EQ can't be used for this field or for mix.
    EXPECT_TRUE (std::isnan (s.cleanAmount));
    EXPECT_EQ (s.optoAmount, 2.5f);
    EXPECT_EQ (s.fetAmount, -1.0f);
    EXPECT_EQ (s.inputGainDb, inf);
    EXPECT_TRUE (std::isnan (s.mix));
    EXPECT_EQ (s.outputGainDb, -40.0f);
}

// Each parameter must land in its own field: a swapped pointer would go unnoticed at defaults.
TEST (ParameterSnapshot, ProcessorReadsEachParameterIntoItsField)
{
    BrindleVelaDynAudioProcessor processor;
    EXPECT_EQ (processor.makeParameterSnapshot().mix, 1.0f);

    // The six float values differ from one another, so two swapped floats show up below.
    setParameter (processor, "input", 6.0f);
    setParameter (processor, "clean", 0.9f);
    setParameter (processor, "cleanActive", 0.0f);
    setParameter (processor, "opto", 0.6f);
    setParameter (processor, "optoActive", 1.0f);
    setParameter (processor, "fet", 0.3f);
    setParameter (processor, "fetActive", 0.0f);
    setParameter (processor, "mix", 0.4f);
    setParameter (processor, "output", -9.0f);

    const ParameterSnapshot s = processor.makeParameterSnapshot();
    EXPECT_FLOAT_EQ (s.inputGainDb, 6.0f);
    EXPECT_FLOAT_EQ (s.cleanAmount, 0.9f);
    EXPECT_FALSE (s.cleanActive);
    EXPECT_FLOAT_EQ (s.optoAmount, 0.6f);
    EXPECT_TRUE (s.optoActive);
    EXPECT_FLOAT_EQ (s.fetAmount, 0.3f);
    EXPECT_FALSE (s.fetActive);
    EXPECT_FLOAT_EQ (s.mix, 0.4f);
    EXPECT_FLOAT_EQ (s.outputGainDb, -9.0f);
}
