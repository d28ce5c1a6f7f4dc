#include "ui/BrindleLookAndFeel.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace BrindleUI
{
void BrindleLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool, bool)
{
    const auto on = button.getToggleState();
    const auto pressed = button.isMouseButtonDown();
    const auto w = (float)button.getWidth();
    const auto h = (float)button.getHeight();

    g.setColour (Palette::capBottom);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);

    // Two full-size outlines offset by half a pixel: the clip to the button leaves the dark one
    // on the top and left edges and the light one on the right and bottom edges.
    g.setColour (juce::Colour (0xcc000000u));
    g.drawRoundedRectangle (0.5f, 0.5f, w, h, 4.0f, 1.0f);
    g.setColour (juce::Colour (0x14ffffffu));
    g.drawRoundedRectangle (-0.5f, -0.5f, w, h, 4.0f, 1.0f);

    if (on || pressed)
    {
        g.setColour (Palette::accent.withAlpha ((juce::uint8)0x33));
        g.fillRoundedRectangle (2.0f, 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f), 3.0f);
        g.setColour (Palette::accent.withAlpha ((juce::uint8)0xff));
        g.drawRoundedRectangle (0.0f, 0.0f, w, h, 4.0f, 1.0f);
    }
}

void BrindleLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (withDefaultTypeface (g.getCurrentFont().withHeight (12.0f)));
    g.setColour (button.getToggleState() ? Palette::accent : juce::Colour (0x66ffffffu));
    g.drawText (button.getButtonText(),
                juce::Rectangle<float> (0.0f, 0.0f, (float)button.getWidth(), (float)button.getHeight()),
                juce::Justification::centred, false);
}
} // namespace BrindleUI
