#pragma once

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "editor/PluginEditor.h"

namespace juce
{
// JUCE's own message pump step (declared inside juce_events only); lets the tests run the
// message loop without modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

struct EditorTestAccess
{
    static std::unique_ptr<BrindleUI::BrindleLookAndFeel>& lookAndFeel (BrindleVelaDynAudioProcessorEditor& e)
    {
        return e.editorLookAndFeel;
    }

    // The editor's meter timer, a private base.
    static const juce::Timer& meterTimer (const BrindleVelaDynAudioProcessorEditor& e) { return e; }
};

namespace EditorTestSupport
{
inline void pumpMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

inline std::unique_ptr<BrindleVelaDynAudioProcessor> makeProcessor()
{
    std::unique_ptr<juce::AudioProcessor> plugin (createPluginFilter());
    auto* processor = dynamic_cast<BrindleVelaDynAudioProcessor*> (plugin.get());
    if (processor == nullptr)
        return {};
    plugin.release();
    return std::unique_ptr<BrindleVelaDynAudioProcessor> (processor);
}

// The editor as a host gets it: through the processor's createEditor.
inline std::unique_ptr<BrindleVelaDynAudioProcessorEditor>
makeEditor (BrindleVelaDynAudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* ours = dynamic_cast<BrindleVelaDynAudioProcessorEditor*> (editor.get());
    if (ours == nullptr)
        return {};
    editor.release();
    return std::unique_ptr<BrindleVelaDynAudioProcessorEditor> (ours);
}

// Runs loud stereo audio through the processor so that its stages report gain reduction.
inline void driveProcessor (BrindleVelaDynAudioProcessor& processor, int blocks = 40, float amplitude = 0.9f)
{
    constexpr int blockSize = 512;
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, amplitude * std::sin (0.06f * (float)(b * blockSize + i)));
        processor.processBlock (buffer, midi);
    }
}

// A processor and its editor, the processor outliving the editor as under a host.
struct EditorFixture : testing::Test
{
    void SetUp() override
    {
        processor = makeProcessor();
        ASSERT_NE (processor, nullptr);
        editor = makeEditor (*processor);
        ASSERT_NE (editor, nullptr) << "createEditor does not make our editor";
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    template <typename ComponentType = juce::Component> ComponentType& child (const juce::String& componentId)
    {
        auto* found = editor->findChildWithID (componentId);
        EXPECT_NE (found, nullptr) << componentId;
        auto* typed = dynamic_cast<ComponentType*> (found);
        if (typed == nullptr)
            throw std::runtime_error (("no child " + componentId).toStdString());
        return *typed;
    }

    juce::Slider& knob (const juce::String& componentId) { return child<juce::Slider> (componentId); }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor->parameters.getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *p;
    }

    float rawValue (const juce::String& id)
    {
        return processor->parameters.getRawParameterValue (id)->load();
    }

    void driveProcessor() { EditorTestSupport::driveProcessor (*processor); }

    juce::Image render() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    std::unique_ptr<BrindleVelaDynAudioProcessor> processor;
    std::unique_ptr<BrindleVelaDynAudioProcessorEditor> editor;
};

// Counts the repaints a component asks for, without a window: JUCE hands every repaint of a
// visible component to its cached image first. The component owns the counter.
struct RepaintCounter : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++repaints;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++repaints;
        return false;
    }
    void releaseResources() override {}

    int repaints = 0;
};

inline RepaintCounter& installRepaintCounter (juce::Component& component)
{
    auto* counter = new RepaintCounter();
    component.setCachedComponentImage (counter);
    counter->repaints = 0;
    return *counter;
}

// Channel distance between two colours, the largest of the four.
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (
        std::abs ((int)a.getRed() - (int)b.getRed()), std::abs ((int)a.getGreen() - (int)b.getGreen()),
        std::abs ((int)a.getBlue() - (int)b.getBlue()), std::abs ((int)a.getAlpha() - (int)b.getAlpha()));
}

// What a flat fill of colour over an opaque pixel gives.
inline juce::Colour over (juce::Colour under, juce::Colour colour)
{
    return under.overlaidWith (colour);
}
} // namespace EditorTestSupport
