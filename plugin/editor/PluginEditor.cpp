/*
 * Builds the editor's controls, ties them to the processor's parameters and keeps the meters
 * moving. The constructor depends on its order: the look-and-feel comes before the controls that
 * point to it, the parameter attachments come after the controls are set up, and the display texts
 * are put back after attaching. From then on a timer fetches the gain reduction and repaints the
 * meters whose reading changed. The destructor stops the timer and detaches the look-and-feels
 * before the editor's own one is destroyed.
 */
#include "editor/PluginEditor.h"

#include "editor/KnobFormatters.h"
#include "editor/StageColours.h"
#include "processor/ParameterIds.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace
{
// Draws a stage's ACTIVE switch as a thin outline with a small caption, in the stage colour while
// the stage is on and in faint white while it is off.
class OutlineButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit OutlineButtonLookAndFeel (juce::Colour accent) : accentColour (accent) {}
    ~OutlineButtonLookAndFeel() override = default;

    // The hover and pressed flags are ignored, so only the toggle state changes the look.
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                               bool) override
    {
        const auto w = (float)button.getWidth();
        const auto h = (float)button.getHeight();

        g.setColour (button.getToggleState() ? accentColour.withAlpha ((juce::uint8)0xeb)
                                             : juce::Colour (0x40ffffffu));
        // The half-pixel inset keeps the 1-px line, which is centred on its path, wholly inside
        // the button.
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 4.0f,
                                1.0f);
    }

    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool) override
    {
        // The on colour matches the outline; when off, the text is a little stronger than the
        // outline, at 35 % white against 25 %.
        g.setColour (button.getToggleState() ? accentColour.withAlpha ((juce::uint8)0xeb)
                                             : juce::Colour (0x59ffffffu));
        g.setFont (BrindleUI::withDefaultTypeface (g.getCurrentFont().withHeight (11.0f)));
        g.drawText (button.getButtonText(),
                    juce::Rectangle<float> (0.0f, 0.0f, (float)button.getWidth(), (float)button.getHeight()),
                    juce::Justification::centred, false);
    }

private:
    const juce::Colour accentColour;
};

// These tables are all indexed by stage, in the order clean, opto, fet. The panels, titles and
// colours of the background use the same order, and the first stage is titled "VARI-MU" there.
constexpr const char* stageKnobIds[] = {"cleanKnob", "optoKnob", "fetKnob"};
constexpr const char* stageMeterIds[] = {"cleanMeter", "optoMeter", "fetMeter"};
constexpr const char* stageButtonIds[] = {"cleanActiveButton", "optoActiveButton", "fetActiveButton"};
constexpr const char* stageParameterIds[] = {ParameterIds::clean, ParameterIds::opto, ParameterIds::fet};
constexpr const char* stageActiveParameterIds[] = {ParameterIds::cleanActive, ParameterIds::optoActive,
                                                   ParameterIds::fetActive};

// The stage parameters' defaults: single-precision values, widened.
constexpr double stageDefaultAmounts[] = {(double)0.35f, (double)0.25f, (double)0.15f};

// Made by the first editor and shared by every later one; they go when the library unloads.
std::array<juce::LookAndFeel*, 3> stageButtonLookAndFeels()
{
    // Components do not own their look-and-feel, so these have to outlive each button that uses
    // them. Sharing them between editors works because they hold nothing but a constant colour.
    static OutlineButtonLookAndFeel cleanButtonLookAndFeel (cleanColour);
    static OutlineButtonLookAndFeel optoButtonLookAndFeel (optoColour);
    static OutlineButtonLookAndFeel fetButtonLookAndFeel (fetColour);
    return {&cleanButtonLookAndFeel, &optoButtonLookAndFeel, &fetButtonLookAndFeel};
}
} // namespace

BrindleVelaDynAudioProcessorEditor::BrindleVelaDynAudioProcessorEditor (BrindleVelaDynAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processorRef (p)
{
    // Lays out the unstyled children once, before the look-and-feel exists.
    setSize (editorWidth, editorHeight);

    // Must exist before the setup calls below, which hand its raw pointer to the controls.
    editorLookAndFeel = std::make_unique<BrindleUI::BrindleLookAndFeel>();

    const auto buttonLookAndFeels = stageButtonLookAndFeels();

    for (size_t i = 0; i < numStages; ++i)
    {
        setupKnob (stageKnobs[i], stageKnobIds[i], stageDefaultAmounts[i], true);
        stageKnobs[i].textFromValueFunction = formatAmountPercent;
        stageKnobs[i].valueFromTextFunction = parsePercent;
        addAndMakeVisible (stageKnobs[i]);

        stageMeters[i].setComponentID (stageMeterIds[i]);
        addAndMakeVisible (stageMeters[i]);

        setupStageButton (stageButtons[i], stageButtonIds[i]);
        // Has to follow setupStageButton(), which installs the editor's general look-and-feel; the
        // last one set wins.
        stageButtons[i].setLookAndFeel (buttonLookAndFeels[i]);
        addAndMakeVisible (stageButtons[i]);
    }

    setupKnob (inputKnob, "inputKnob", 0.0, false);
    // The lambda goes through the editor, so each conversion uses the range the knob has at that
    // moment, including the one the attachment sets later.
    inputKnob.textFromValueFunction = [this] (double value) { return inputTextFromValue (value); };
    inputKnob.valueFromTextFunction = [this] (const juce::String& text) { return inputValueFromText (text); };
    addAndMakeVisible (inputKnob);

    setupKnob (mixKnob, "mixKnob", 1.0, true);
    mixKnob.textFromValueFunction = formatMixPercent;
    mixKnob.valueFromTextFunction = parsePercent;
    addAndMakeVisible (mixKnob);

    setupKnob (outputKnob, "outputKnob", 0.0, false);
    outputKnob.textFromValueFunction = [this] (double value) { return outputTextFromValue (value); };
    outputKnob.valueFromTextFunction = [this] (const juce::String& text)
    { return outputValueFromText (text); };
    addAndMakeVisible (outputKnob);

    // Attaching gives each control its parameter's range and current value, which is why no ranges
    // are set above.
    auto& state = processorRef.parameters;
    for (size_t i = 0; i < numStages; ++i)
    {
        stageKnobAttachments[i] =
            std::make_unique<SliderAttachment> (state, stageParameterIds[i], stageKnobs[i]);
        stageButtonAttachments[i] =
            std::make_unique<ButtonAttachment> (state, stageActiveParameterIds[i], stageButtons[i]);
    }
    inputAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::input, inputKnob);
    mixAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::mix, mixKnob);
    outputAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::output, outputKnob);

    // Attaching replaced the knobs' text functions with the parameters' own; ours win.
    applyDisplayFormatters_();

    // Forces one repaint of each meter, so the first picture does not depend on a reading having
    // changed.
    updateMeters (true);
    startTimer (meterIntervalMs);
}

BrindleVelaDynAudioProcessorEditor::~BrindleVelaDynAudioProcessorEditor()
{
    // Comes first, so that no meter update can arrive during the teardown.
    stopTimer();

    // The controls are members and outlive this body, so they must let go of the look-and-feel
    // before the reset below destroys it.
    for (auto& knob : stageKnobs)
        knob.setLookAndFeel (nullptr);
    for (auto& button : stageButtons)
        button.setLookAndFeel (nullptr);
    inputKnob.setLookAndFeel (nullptr);
    mixKnob.setLookAndFeel (nullptr);
    outputKnob.setLookAndFeel (nullptr);

    editorLookAndFeel.reset();
}

void BrindleVelaDynAudioProcessorEditor::timerCallback()
{
    // Runs on the message thread, like painting, so the meters need no locking here.
    updateMeters (false);
}

void BrindleVelaDynAudioProcessorEditor::setupKnob (juce::Slider& knob, const char* componentId,
                                                    double defaultValue, bool bandFromPos)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The false leaves the text box editable, so typed values reach valueFromTextFunction.
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 24);

    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xb2ffffffu));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000u));
    knob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000u));
    knob.setColour (juce::Slider::textBoxHighlightColourId, Palette::accent.withAlpha ((juce::uint8)0x66));

    // A plain drag moves by distance; Shift switches to a gentler velocity mode.
    knob.setVelocityBasedMode (false);
    // Sensitivity 0.35, a threshold of 1 px and no offset; the true allows the modifier key to
    // swap modes during a drag.
    knob.setVelocityModeParameters (0.35, 1, 0.0, true, juce::ModifierKeys::shiftModifier);

    knob.setLookAndFeel (editorLookAndFeel.get());
    knob.setComponentID (componentId);
    // A double-click, or a single click with Alt held, returns the knob to its default.
    knob.setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys::altModifier);
    knob.setNumDecimalPlacesToDisplay (2);

    // Set for the stage and mix knobs only; on the input and output knobs the property is absent
    // rather than false.
    if (bandFromPos)
        knob.getProperties().set ("vv_band_from_pos", true);
}

void BrindleVelaDynAudioProcessorEditor::setupStageButton (juce::TextButton& button, const char* componentId)
{
    button.setButtonText ("ACTIVE");
    // Without this a click would leave the toggle state alone, and both the parameter attachment
    // and the button's colours depend on that state.
    button.setClickingTogglesState (true);
    button.setLookAndFeel (editorLookAndFeel.get());
    button.setComponentID (componentId);
}

void BrindleVelaDynAudioProcessorEditor::updateMeters (bool force)
{
    // Read once per update, so all the meters show values from the same call; the readings are in
    // stage order.
    const auto readings = processorRef.getGainReduction();

    for (size_t i = 0; i < numStages; ++i)
    {
        // Called even when force is set, because it also hands the meter its new value; the result
        // only decides about repainting.
        const auto changed = stageMeters[i].setGainReduction (readings[i]);
        if (force || changed)
            stageMeters[i].repaint();
    }
}

// Must run after the attachments are made. Each updateText() rewrites the box at once; without it
// the text made by the replaced function would stay until the value next changes.
void BrindleVelaDynAudioProcessorEditor::applyDisplayFormatters_()
{
    for (auto& knob : stageKnobs)
    {
        knob.textFromValueFunction = formatAmountPercent;
        knob.valueFromTextFunction = parsePercent;
        knob.updateText();
    }

    mixKnob.textFromValueFunction = formatMixPercent;
    mixKnob.valueFromTextFunction = parsePercent;
    mixKnob.updateText();

    inputKnob.textFromValueFunction = [this] (double value) { return inputTextFromValue (value); };
    inputKnob.valueFromTextFunction = [this] (const juce::String& text) { return inputValueFromText (text); };
    inputKnob.updateText();

    outputKnob.textFromValueFunction = [this] (double value) { return outputTextFromValue (value); };
    outputKnob.valueFromTextFunction = [this] (const juce::String& text)
    { return outputValueFromText (text); };
    outputKnob.updateText();
}

// These reach the knobs through the editor so that they always read the current range.
juce::String BrindleVelaDynAudioProcessorEditor::inputTextFromValue (double value) const
{
    // Puts 0 at 50.00 whenever it lies strictly inside the knob's range, however uneven the two
    // sides are.
    return formatCentredPercent (inputKnob, value, 0.0);
}

double BrindleVelaDynAudioProcessorEditor::inputValueFromText (const juce::String& text) const
{
    return parseCentredPercent (inputKnob, text, 0.0);
}

juce::String BrindleVelaDynAudioProcessorEditor::outputTextFromValue (double value) const
{
    // Linear over the whole range, unlike the input knob: over -24 to 12, a value of 0 would read
    // 66.67.
    return formatRangePercent (outputKnob, value);
}

double BrindleVelaDynAudioProcessorEditor::outputValueFromText (const juce::String& text) const
{
    // Must stay the inverse of outputTextFromValue(), or confirming a text unchanged would move
    // the knob.
    return parseRangePercent (outputKnob, text);
}
