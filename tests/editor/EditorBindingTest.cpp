/*
 * Checks how the editor's controls and the processor's parameters follow each other, and how the
 * knobs and meters are set up. A test changes one side and reads the other. Knob changes reach the
 * parameter at once, while switch clicks and host changes show up only after pumpMessages has run.
 * One meter test calls updateMeters itself; the other looks at what the meter shows as soon as the
 * editor is made.
 */
#include <thread>

#include <gtest/gtest.h>

#include "EditorTestSupport.h"

using EditorTestSupport::EditorFixture;

namespace
{
juce::String valueBoxText (juce::Slider& knob)
{
    // A JUCE slider keeps its value box as a child Label, so the first Label found is the box.
    // Without one, the fallback text matches no case and names the reason in the failure.
    for (auto* c : knob.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (c))
            return label->getText();
    return "<no value box>";
}

// Sets a parameter the way a host's automation does: from another thread.
void setFromHost (juce::RangedAudioParameter& parameter, float plainValue)
{
    // setValueNotifyingHost takes values from 0 to 1, hence the conversion. After the join the
    // parameter holds the new value, but its control is updated later on the message thread, so
    // callers pump messages before reading the control.
    std::thread host ([&] { parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue)); });
    host.join();
}
} // namespace

using EditorBinding = EditorFixture;

TEST_F (EditorBinding, ValueBoxesShowOurTextsRightAfterConstruction)
{
    struct Case
    {
        const char* knob;
        const char* text;
    };
    // Input and output both show 50.00 at their default 0. That is the middle of -18 to 18 but
    // only a third of the way through -12 to 24, so the input text is not a plain share of the
    // range.
    const Case cases[] = {
        {"cleanKnob", "35.00"}, {"optoKnob", "25.00"},  {"fetKnob", "15.00"},
        {"mixKnob", "100.00%"}, {"inputKnob", "50.00"}, {"outputKnob", "50.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (valueBoxText (knob (c.knob)), c.text) << c.knob;

    // The boxes are drawn and edited in the look-and-feel's typeface.
    if (juce::Font::findAllTypefaceNames().contains ("Inter"))
    {
        for (auto* c : knob ("mixKnob").getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (c))
            {
                EXPECT_EQ (label->getLookAndFeel().getLabelFont (*label).getTypefacePtr()->getName(),
                           "Inter");
            }
        }
    }

    // The attachments gave the knobs the parameters' ranges.
    EXPECT_EQ (knob ("inputKnob").getMinimum(), -12.0);
    EXPECT_EQ (knob ("inputKnob").getMaximum(), 24.0);
    EXPECT_EQ (knob ("outputKnob").getMinimum(), -18.0);
    EXPECT_EQ (knob ("outputKnob").getMaximum(), 18.0);
}

TEST_F (EditorBinding, KnobsSetTheirParametersAndFollowTheHost)
{
    struct Case
    {
        const char* knob;
        const char* parameter;
        double knobValue;
        float hostValue;
        const char* hostText;
    };
    // In each row the host value differs from the knob value, so the second step cannot pass on
    // what the first one left. Input -6 lies halfway from -12 to 0, the lower half of the scale,
    // and reads 25.00; output 9 is 27 of 36 above the minimum and reads 75.00.
    const Case cases[] = {
        {"cleanKnob", "clean", 0.8, 0.125f, "12.50"}, {"optoKnob", "opto", 0.1, 0.5f, "50.00"},
        {"fetKnob", "fet", 0.6, 1.0f, "100.00"},      {"mixKnob", "mix", 0.4, 0.25f, "25.00%"},
        {"inputKnob", "input", 12.0, -6.0f, "25.00"}, {"outputKnob", "output", -9.0, 9.0f, "75.00"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);
        auto& k = knob (c.knob);

        k.setValue (c.knobValue, juce::sendNotificationSync);
        EXPECT_NEAR (rawValue (c.parameter), c.knobValue, 1e-5);

        setFromHost (parameter (c.parameter), c.hostValue);
        EditorTestSupport::pumpMessages();
        EXPECT_NEAR (k.getValue(), c.hostValue, 1e-5);
        EXPECT_EQ (valueBoxText (k), c.hostText);
    }
}

TEST_F (EditorBinding, TypedTextSetsTheParameter)
{
    auto& input = knob ("inputKnob");
    // This uses the knob's own text conversion, not the label. 75 is halfway through the upper
    // half of the scale, which spans 0 to 24, so it gives 12.
    input.setValue (input.getValueFromText ("75"), juce::sendNotificationSync);
    EXPECT_NEAR (rawValue ("input"), 12.0f, 1e-5);

    auto& mix = knob ("mixKnob");
    // The conversion has to accept a space before the percent sign, although the knob shows its
    // own texts without one.
    mix.setValue (mix.getValueFromText ("50 %"), juce::sendNotificationSync);
    EXPECT_NEAR (rawValue ("mix"), 0.5f, 1e-6);
}

TEST_F (EditorBinding, ActiveButtonsSwitchTheirStages)
{
    for (const auto* stage : {"clean", "opto", "fet"})
    {
        SCOPED_TRACE (stage);
        const auto parameterId = juce::String (stage) + "Active";
        auto& button = child<juce::TextButton> (parameterId + "Button");

        EXPECT_EQ (button.getButtonText(), "ACTIVE");
        EXPECT_TRUE (button.getToggleState()) << "stages start on";
        EXPECT_TRUE (button.getClickingTogglesState());

        // A click is delivered through the message loop.
        button.triggerClick();
        EditorTestSupport::pumpMessages();
        EXPECT_FALSE (button.getToggleState());
        EXPECT_EQ (rawValue (parameterId), 0.0f);

        setFromHost (parameter (parameterId), 1.0f);
        EditorTestSupport::pumpMessages();
        EXPECT_TRUE (button.getToggleState()) << "automation flips the switch";
    }
}

TEST_F (EditorBinding, DoubleClickAndDragSettings)
{
    struct Case
    {
        const char* knob;
        double defaultValue;
        bool bandFromPos;
    };
    // The casts matter because the defaults are compared exactly: 0.35f widened to double is not
    // the double 0.35, whereas 0.25 is the same in both.
    const Case cases[] = {
        {"cleanKnob", (double)0.35f, true}, {"optoKnob", 0.25, true}, {"fetKnob", (double)0.15f, true},
        {"inputKnob", 0.0, false},          {"mixKnob", 1.0, true},   {"outputKnob", 0.0, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);
        auto& k = knob (c.knob);
        const auto parameterId = k.getComponentID().dropLastCharacters (4); // "cleanKnob" -> "clean"
        auto& p = parameter (parameterId);
        EXPECT_TRUE (k.isDoubleClickReturnEnabled());
        EXPECT_EQ (k.getDoubleClickReturnValue(), c.defaultValue);
        EXPECT_EQ (k.getDoubleClickReturnValue(), (double)p.convertFrom0to1 (p.getDefaultValue()));

        EXPECT_EQ (k.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (k.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_TRUE (k.isTextBoxEditable());
        EXPECT_EQ (k.getTextBoxWidth(), 80);
        EXPECT_EQ (k.getTextBoxHeight(), 24);

        // Velocity mode is off, yet its settings must be in place, because the swappable flag lets
        // a modifier key turn it on for a drag.
        EXPECT_FALSE (k.getVelocityBasedMode());
        EXPECT_DOUBLE_EQ (k.getVelocitySensitivity(), 0.35);
        EXPECT_EQ (k.getVelocityThreshold(), 1);
        EXPECT_DOUBLE_EQ (k.getVelocityOffset(), 0.0);
        EXPECT_TRUE (k.getVelocityModeIsSwappable());

        EXPECT_EQ (k.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xb2ffffffu));
        EXPECT_EQ (k.findColour (juce::Slider::textBoxHighlightColourId), juce::Colour (0x66e6a532u));
        EXPECT_EQ (k.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x00000000u));

        EXPECT_EQ (k.getProperties().contains ("vv_band_from_pos"), c.bandFromPos);
        EXPECT_FALSE (k.getProperties().contains ("bandAmt"));
        EXPECT_EQ (&k.getLookAndFeel(), editor->getEditorLookAndFeel());

        // Returning to the default sets the parameter back too.
        k.setValue (k.getMinimum() + 0.3 * (k.getMaximum() - k.getMinimum()), juce::sendNotificationSync);
        // The knob now stands at 30% of its range, -1.2 for the input knob, which is no knob's
        // default. Setting the default is therefore a real change; a slider sends no notification
        // for an unchanged value.
        k.setValue (k.getDoubleClickReturnValue(), juce::sendNotificationSync);
        EXPECT_NEAR (rawValue (parameterId), c.defaultValue, 1e-6);
    }
}

TEST_F (EditorBinding, MetersShowTheProcessorsReadingsAndRepaintOnlyOnChange)
{
    driveProcessor();
    const auto readings = processor->getGainReduction();
    ASSERT_GT (readings[0] + readings[1] + readings[2], 0.5f) << "loud audio compresses";

    const char* meterIds[] = {"cleanMeter", "optoMeter", "fetMeter"};
    std::vector<EditorTestSupport::RepaintCounter*> counters;
    for (const auto* id : meterIds)
        counters.push_back (&EditorTestSupport::installRepaintCounter (child (id)));

    // The editor existed before the audio ran, so its meters start at zero and only a reading
    // above zero counts as a change. No messages are pumped between the updates, so a timer tick
    // cannot add to the counts.
    editor->updateMeters (false);
    for (size_t i = 0; i < 3; ++i)
    {
        auto& meter = child<VelaDynGrMeter> (meterIds[i]);
        EXPECT_FLOAT_EQ (meter.getGainReductionDb(), juce::jlimit (0.0f, 24.0f, readings[i])) << meterIds[i];
        EXPECT_EQ (counters[i]->repaints, readings[i] > 0.0f ? 1 : 0) << meterIds[i];
    }

    editor->updateMeters (false);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (counters[i]->repaints, readings[i] > 0.0f ? 1 : 0) << "unchanged readings repaint nothing";

    // The readings have not changed, so the extra repaint comes from the force flag alone: 1
    // becomes 2 for an active meter, 0 becomes 1 for an idle one.
    editor->updateMeters (true);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (counters[i]->repaints, readings[i] > 0.0f ? 2 : 1) << "forced updates repaint every meter";

    processor->reset();
    editor->updateMeters (false);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (child<VelaDynGrMeter> (meterIds[i]).getLitSegments(), 0);
}

TEST (EditorConstruction, MetersShowCurrentReadingsBeforeTheFirstTick)
{
    auto processor = EditorTestSupport::makeProcessor();
    ASSERT_NE (processor, nullptr);

    // Compress first, then open the editor.
    EditorTestSupport::driveProcessor (*processor);
    const auto readings = processor->getGainReduction();
    ASSERT_GT (readings[0], 0.0f);

    // The audio ran first, and this test neither calls updateMeters nor pumps messages, so the
    // reading has to be in the meter when makeEditor returns.
    auto editor = EditorTestSupport::makeEditor (*processor);
    ASSERT_NE (editor, nullptr);
    auto* meter = dynamic_cast<VelaDynGrMeter*> (editor->findChildWithID ("cleanMeter"));
    ASSERT_NE (meter, nullptr);
    EXPECT_FLOAT_EQ (meter->getGainReductionDb(), juce::jlimit (0.0f, 24.0f, readings[0]));
    EXPECT_GT (meter->getLitSegments(), 0);
    EXPECT_EQ (meter->getLitSegments(), meter->litSegmentsFor (meter->getGainReductionDb()));
}
