#pragma once

#include <array>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/PluginProcessor.h"
#include "ui/BrindleLookAndFeel.h"
#include "ui/VelaDynGrMeter.h"

// The plug-in's fixed 920 x 420 window: three stage knobs with their ACTIVE switches and
// gain-reduction meters, and the input, mix and output knobs, all bound to the parameters.
class BrindleVelaDynAudioProcessorEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    static constexpr int numStages = 3;
    static constexpr int editorWidth = 920;
    static constexpr int editorHeight = 420;
    static constexpr int meterIntervalMs = 33;

    explicit BrindleVelaDynAudioProcessorEditor (BrindleVelaDynAudioProcessor&);
    ~BrindleVelaDynAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Copies the processor's gain-reduction readings into the meters and repaints each meter
    // whose display changed, or every meter when forced.
    void updateMeters (bool force);

    // The layout's rectangles, for the background painting.
    const std::array<juce::Rectangle<int>, numStages>& getStagePanelBounds() const noexcept
    {
        return stagePanelBounds;
    }
    juce::Rectangle<int> getMasterPanelBounds() const noexcept { return masterPanelBounds; }
    juce::Rectangle<int> getHeaderBounds() const noexcept { return headerBounds; }
    juce::Rectangle<int> getMasterUpperBounds() const noexcept { return masterUpperBounds; }
    juce::Rectangle<int> getMasterLowerBounds() const noexcept { return masterLowerBounds; }

    BrindleUI::BrindleLookAndFeel* getEditorLookAndFeel() const noexcept { return editorLookAndFeel.get(); }

private:
    void timerCallback() override;

    void setupKnob (juce::Slider& knob, const char* componentId, double defaultValue, bool bandFromPos);
    void setupStageButton (juce::TextButton& button, const char* componentId);
    void applyDisplayFormatters_();

    void paintBackground (juce::Graphics&);
    void paintHeader (juce::Graphics&);
    void paintStageTitles (juce::Graphics&);
    void paintCaptions (juce::Graphics&);

    juce::String inputTextFromValue (double value) const;
    double inputValueFromText (const juce::String& text) const;
    juce::String outputTextFromValue (double value) const;
    double outputValueFromText (const juce::String& text) const;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    BrindleVelaDynAudioProcessor& processorRef;
    std::unique_ptr<BrindleUI::BrindleLookAndFeel> editorLookAndFeel;

    std::array<juce::Slider, numStages> stageKnobs;
    std::array<juce::TextButton, numStages> stageButtons;
    juce::Slider inputKnob;
    juce::Slider mixKnob;
    juce::Slider outputKnob;
    std::array<VelaDynGrMeter, numStages> stageMeters;

    // Declared after the controls they bind, so they go first.
    std::array<std::unique_ptr<SliderAttachment>, numStages> stageKnobAttachments;
    std::array<std::unique_ptr<ButtonAttachment>, numStages> stageButtonAttachments;
    std::unique_ptr<SliderAttachment> inputAttachment;
    std::unique_ptr<SliderAttachment> mixAttachment;
    std::unique_ptr<SliderAttachment> outputAttachment;

    std::array<juce::Rectangle<int>, numStages> stagePanelBounds;
    juce::Rectangle<int> masterPanelBounds;
    juce::Rectangle<int> headerBounds;
    juce::Rectangle<int> masterUpperBounds;
    juce::Rectangle<int> masterLowerBounds;

    // Lets the tests paint the editor without its look-and-feel, a state only construction sees.
    friend struct EditorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrindleVelaDynAudioProcessorEditor)
};
