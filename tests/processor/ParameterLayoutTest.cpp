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
    float normalisedDefault;
};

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
    ASSERT_EQ (parameters.size(), static_cast<int> (std::size (expectedParameters)));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const ExpectedParameter& e = expectedParameters[i];
        SCOPED_TRACE (e.id);
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getVersionHint(), 0);
        EXPECT_EQ (p->getName (64), e.name);
        EXPECT_EQ (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr, e.isSwitch);
        EXPECT_EQ (p->getNormalisableRange().start, e.start);
        EXPECT_EQ (p->getNormalisableRange().end, e.end);
        EXPECT_FLOAT_EQ (p->getDefaultValue(), e.normalisedDefault);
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
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (0.625f), 6.0f);
}

TEST (ParameterLayout, OutputRangeIsLinear)
{
    BrindleVelaDynAudioProcessor processor;
    const auto& range = processor.parameters.getParameter ("output")->getNormalisableRange();

    const std::pair<float, float> points[] = {{0.0f, -18.0f}, {0.25f, -9.0f}, {0.5f, 0.0f}, {1.0f, 18.0f}};
    for (const auto& [normalised, db] : points)
    {
        SCOPED_TRACE (normalised);
        EXPECT_EQ (range.convertFrom0to1 (normalised), db);
        EXPECT_EQ (range.convertTo0to1 (db), normalised);
    }
}
