/*
 * Pins what a host sees of the processor's parameters: order, identity, ranges, defaults, mapping
 * and text. Each test builds a fresh processor, so the values read are those set at construction.
 * The first test walks a table in host order, and the later ones look parameters up by ID and
 * check the conversions in both directions. Saved sessions and automation depend on these
 * properties, so a failure here can mean that existing projects would load or play back
 * differently.
 */
#include "ProcessorTestSupport.h"

#include "engine/ParameterSnapshot.h"

using namespace processor_test;

namespace
{
struct ExpectedParameter
{
    const char* id;
    const char* name;
    bool isSwitch;
    float start;
    float end;
    float defaultValue; // own units
    // The same default on the host's 0 to 1 scale. The two differ where the range is not 0 to 1:
    // an output of 0 dB sits at 0.5.
    float normalisedDefault;
};

// Row order is the expected host order. The input default of 0 dB is at 0.5, not at the 1/3 a
// single straight line from -12 to 24 would give.
const ExpectedParameter expectedParameters[] = {
    {"input", "Input", false, -12.0f, 24.0f, 0.0f, 0.5f},
    {"clean", "Vari-Mu", false, 0.0f, 1.0f, 0.35f, 0.35f},
    {"cleanActive", "Vari-Mu Active", true, 0.0f, 1.0f, 1.0f, 1.0f},
    {"opto", "Opto", false, 0.0f, 1.0f, 0.25f, 0.25f},
    {"optoActive", "Opto Active", true, 0.0f, 1.0f, 1.0f, 1.0f},
    {"fet", "FET", false, 0.0f, 1.0f, 0.15f, 0.15f},
    {"fetActive", "FET Active", true, 0.0f, 1.0f, 1.0f, 1.0f},
    {"mix", "Mix", false, 0.0f, 1.0f, 1.0f, 1.0f},
    {"output", "Output", false, -18.0f, 18.0f, 0.0f, 0.5f},
};
} // namespace

TEST (ParameterLayout, DeclaresTheNineParametersInHostOrderWithTheirRangesAndDefaults)
{
    BrindleVelaDynAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Stops the test on a wrong count, because the loop uses the parameter index to read the
    // table.
    ASSERT_EQ (parameters.size(), static_cast<int> (std::size (expectedParameters)));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const ExpectedParameter& e = expectedParameters[i];
        SCOPED_TRACE (e.id);
        // getParameters hands out base class pointers; the range and its conversions need the
        // ranged type.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), e.id);
        // Audio Unit hosts use the version hint when ordering parameters, and 0 is what JUCE
        // assumes for an ID given without one.
        EXPECT_EQ (p->getVersionHint(), 0);
        EXPECT_EQ (p->getName (64), e.name);
        // Works in both directions: a switch must be a bool parameter and a float parameter must
        // not be.
        EXPECT_EQ (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr, e.isSwitch);
        EXPECT_EQ (p->getNormalisableRange().start, e.start);
        EXPECT_EQ (p->getNormalisableRange().end, e.end);
        EXPECT_FLOAT_EQ (p->getDefaultValue(), e.normalisedDefault);
        // Converts the default back to its own units, which ties the two default columns of the
        // table together through the range.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), e.defaultValue);
        EXPECT_FLOAT_EQ (p->getValue(), e.normalisedDefault);
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_FALSE (p->isOrientationInverted());
    }
}

TEST (ParameterLayout, DefaultsAreTheSnapshotDefaults)
{
    BrindleVelaDynAudioProcessor processor;
    const ParameterSnapshot defaults;
    // The comparison is exact and in own units, so a default changed in either the layout or the
    // snapshot alone shows up here.
    EXPECT_EQ (rawValue (processor, "clean"), defaults.cleanAmount);
    EXPECT_EQ (rawValue (processor, "opto"), defaults.optoAmount);
    EXPECT_EQ (rawValue (processor, "fet"), defaults.fetAmount);
    EXPECT_EQ (rawValue (processor, "input"), defaults.inputGainDb);
    EXPECT_EQ (rawValue (processor, "mix"), defaults.mix);
    EXPECT_EQ (rawValue (processor, "output"), defaults.outputGainDb);
}

TEST (ParameterLayout, InputRangeIsTwoLinearHalvesAroundZeroDecibels)
{
    BrindleVelaDynAudioProcessor processor;
    const auto& range = processor.parameters.getParameter ("input")->getNormalisableRange();

    // The fractions are exact in binary, which allows exact comparison both ways. The point at 0.5
    // is where the halves meet and must give 0 dB.
    const std::pair<float, float> points[] = {
        {0.0f, -12.0f}, {0.25f, -6.0f}, {0.5f, 0.0f}, {0.75f, 12.0f}, {1.0f, 24.0f}};
    for (const auto& [normalised, db] : points)
    {
        SCOPED_TRACE (normalised);
        EXPECT_EQ (range.convertFrom0to1 (normalised), db);
        EXPECT_EQ (range.convertTo0to1 (db), normalised);
    }
    // The lower half covers 12 dB, the upper half 24 dB.
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (0.125f), -9.0f);
    // A quarter of the way up the upper half: 0.25 * 24 = 6 dB.
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (0.625f), 6.0f);
}

TEST (ParameterLayout, OutputRangeIsLinear)
{
    BrindleVelaDynAudioProcessor processor;
    const auto& range = processor.parameters.getParameter ("output")->getNormalisableRange();

    // One straight line of 36 dB: 0.25 gives -18 + 9 = -9 dB.
    const std::pair<float, float> points[] = {{0.0f, -18.0f}, {0.25f, -9.0f}, {0.5f, 0.0f}, {1.0f, 18.0f}};
    for (const auto& [normalised, db] : points)
    {
        SCOPED_TRACE (normalised);
        EXPECT_EQ (range.convertFrom0to1 (normalised), db);
        EXPECT_EQ (range.convertTo0to1 (db), normalised);
    }
}

// No step and no skew: every point of the travel maps linearly, also between the ends and
// off any coarse grid. The input's two halves are each linear in the same way.
TEST (ParameterLayout, FloatParametersMapLinearlyWithoutStepsOrSkew)
{
    struct LinearParameter
    {
        const char* id;
        // The ends are doubles so that the expected value is computed more finely than the float
        // mapping it is compared with.
        double start;
        double end;
    };
    const LinearParameter linear[] = {
        {"clean", 0.0, 1.0}, {"opto", 0.0, 1.0},      {"fet", 0.0, 1.0},
        {"mix", 0.0, 1.0},   {"output", -18.0, 18.0},
    };
    const float points[] = {0.123456f, 0.3f, 0.4375f, 0.7f, 0.987654f};

    BrindleVelaDynAudioProcessor processor;
    const auto checkRange = [] (const juce::RangedAudioParameter& p)
    {
        const auto& range = p.getNormalisableRange();
        // An interval of 0 means that JUCE does not snap values to steps, and a skew of 1 means
        // that it does not bend the curve.
        EXPECT_EQ (range.interval, 0.0f);
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);
    };
    for (const LinearParameter& l : linear)
    {
        SCOPED_TRACE (l.id);
        const auto* p = processor.parameters.getParameter (l.id);
        ASSERT_NE (p, nullptr);
        checkRange (*p);
        for (const float v : points)
        {
            SCOPED_TRACE (v);
            const double expected = l.start + (l.end - l.start) * v;
            // The tolerance grows with the range: 1e-6 for a span of 1, but 3.6e-5 dB for the
            // output's 36 dB.
            EXPECT_NEAR (p->convertFrom0to1 (v), expected, 1e-6 * (l.end - l.start));
            EXPECT_NEAR (p->convertTo0to1 (static_cast<float> (expected)), v, 1e-6);
        }
    }

    SCOPED_TRACE ("input");
    const auto* input = processor.parameters.getParameter ("input");
    ASSERT_NE (input, nullptr);
    checkRange (*input);
    for (const float v : points)
    {
        SCOPED_TRACE (v);
        // For v = 0.3 the lower half gives -12 + 7.2 = -4.8 dB; for v = 0.7 the upper half gives
        // 48 * 0.2 = 9.6 dB.
        const double expected = v <= 0.5f ? -12.0 + 12.0 * 2.0 * v : 24.0 * 2.0 * (v - 0.5);
        EXPECT_NEAR (input->convertFrom0to1 (v), expected, 1e-6 * 36.0);
        EXPECT_NEAR (input->convertTo0to1 (static_cast<float> (expected)), v, 1e-6);
    }
}

// No parameter brings its own text functions: a float shows its value with seven decimals
// and reads back any leading number (0 for none), clamped to its range; a switch shows
// "On" or "Off" and reads on/yes/true, off/no/false or a whole number.
TEST (ParameterLayout, ParametersKeepTheFrameworksTextConversion)
{
    struct ToText
    {
        const char* id;
        float normalised;
        // Limits the number of characters: the output's "-4.5000000" cut to 4 becomes "-4.5".
        int maximumLength;
        const char* text;
    };
    // Inputs are normalised, the text is in own units: input at 0.875 is 48 * 0.375 = 18 dB. The
    // switch at 0.5 pins the midpoint as on.
    const ToText toText[] = {
        {"input", 0.25f, 128, "-6.0000000"},   {"input", 0.5f, 128, "0.0000000"},
        {"input", 0.875f, 128, "18.0000000"},  {"clean", 0.35f, 128, "0.3500000"},
        {"clean", 0.1f, 128, "0.1000000"},     {"opto", 0.25f, 128, "0.2500000"},
        {"opto", 0.8f, 128, "0.8000000"},      {"fet", 0.15f, 128, "0.1500000"},
        {"mix", 1.0f, 128, "1.0000000"},       {"mix", 0.375f, 128, "0.3750000"},
        {"output", 0.375f, 128, "-4.5000000"}, {"output", 0.375f, 4, "-4.5"},
        {"output", 1.0f, 128, "18.0000000"},   {"cleanActive", 1.0f, 128, "On"},
        {"optoActive", 0.0f, 128, "Off"},      {"fetActive", 0.5f, 128, "On"},
    };
    struct FromText
    {
        const char* id;
        const char* text;
        float normalised;
    };
    // Text is read in own units and the result is normalised. "6,5" stops at the comma and reads
    // 6, so the input gives 0.5 + 6 / 48 = 0.625, and "30" is clamped to 24 dB. Text without a
    // leading number reads 0, which is the bottom of "clean" but the middle of "output".
    const FromText fromText[] = {
        {"input", "12", 0.75f},        {"input", "-6 dB", 0.25f},    {"input", "30", 1.0f},
        {"input", "6,5", 0.625f},      {"clean", "0.75", 0.75f},     {"clean", "abc", 0.0f},
        {"opto", "0.5", 0.5f},         {"opto", "-1", 0.0f},         {"fet", "0.2", 0.2f},
        {"mix", "0.375", 0.375f},      {"mix", "2", 1.0f},           {"mix", "5e-1", 0.5f},
        {"output", "-4.5", 0.375f},    {"output", "9", 0.75f},       {"output", "abc", 0.5f},
        {"output", "dB 9", 0.5f},      {"cleanActive", "off", 0.0f}, {"cleanActive", "Yes", 1.0f},
        {"optoActive", "false", 0.0f}, {"optoActive", "1", 1.0f},    {"fetActive", "0", 0.0f},
        {"fetActive", "TRUE", 1.0f},
    };

    BrindleVelaDynAudioProcessor processor;
    for (const ToText& t : toText)
    {
        SCOPED_TRACE (testing::Message() << t.id << " at " << t.normalised);
        const auto* p = processor.parameters.getParameter (t.id);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getText (t.normalised, t.maximumLength), t.text);
    }
    for (const FromText& f : fromText)
    {
        // The quoted source text in the trace tells apart the several rows that share an ID.
        SCOPED_TRACE (testing::Message() << f.id << " from \"" << f.text << "\"");
        const auto* p = processor.parameters.getParameter (f.id);
        ASSERT_NE (p, nullptr);
        EXPECT_FLOAT_EQ (p->getValueForText (f.text), f.normalised);
    }
}
