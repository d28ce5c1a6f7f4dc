/*
 * Paints a combo box by hand and styles the label laid over it, while label drawing falls through
 * to JUCE's V2 look with its font passed through withDefaultTypeface. Arrow and text both keep
 * fixed distances from the right edge, so the numbers in drawComboBox and positionComboBoxText
 * have to change together.
 */
#include "ui/BrindleLookAndFeel.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace BrindleUI
{
void BrindleLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                       juce::ComboBox&)
{
    const auto w = (float)width;
    const auto h = (float)height;

    g.setColour (Palette::panel);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
    g.setColour (juce::Colour (0x33ffffffu));
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, 4.0f, 1.0f);

    // Always 16 px from the right edge, wherever JUCE puts the button.
    const auto cx = w - 16.0f;
    const auto cy = h * 0.5f;
    juce::Path arrow;
    arrow.startNewSubPath (cx - 4.0f, cy - 3.0f);
    arrow.lineTo (cx + 4.0f, cy - 3.0f);
    arrow.lineTo (cx, cy + 3.0f);
    arrow.closeSubPath();

    g.setColour (Palette::accent);
    g.fillPath (arrow);
}

void BrindleLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    auto r = box.getLocalBounds().toFloat().reduced (2.0f);
    // Ends the text short of the arrow: in a box 100 px wide the label covers x 2 to 78 and the
    // arrow starts at 80.
    r.removeFromRight (juce::jmin (20.0f, r.getWidth()));
    label.setBounds (r.toNearestInt());

    const auto text = juce::Colour (0xb2ffffffu);
    box.setColour (juce::ComboBox::textColourId, text);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, text);
    label.setFont (makeFont (12.0f, juce::Font::bold));
}

void BrindleLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    juce::LookAndFeel_V2::drawLabel (g, label);
}

juce::Font BrindleLookAndFeel::getLabelFont (juce::Label& label)
{
    return withDefaultTypeface (juce::LookAndFeel_V2::getLabelFont (label));
}
} // namespace BrindleUI
