/*
 * Checks the drawing and layout of popup menus, combo boxes, labels and buttons against exact
 * sizes and sampled pixels. Menu items and combo boxes are tested by calling the look-and-feel's
 * methods directly on a cleared image or an unattached component. Labels and buttons instead go
 * through JUCE's own painting: the look-and-feel is attached, a snapshot is taken, and it is
 * detached again. Pixels are sampled where a single fill or outline decides the colour, with a
 * small tolerance where blending rounds.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "ui/BrindleLookAndFeel.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

using EditorTestSupport::colourDistance;

TEST (PopupMenuDrawing, IdealItemSize)
{
    BrindleUI::BrindleLookAndFeel lookAndFeel;
    // Expected widths are measured at run time with the project's own font helpers, so they hold
    // whichever typeface is installed. Each is the text width rounded up plus 80, which leaves 80
    // for an empty text.
    const auto itemFont = BrindleUI::withDefaultMetrics (lookAndFeel, 17.0f);
    const auto widthOf = [&] (const juce::String& text)
    { return (int)std::ceil (BrindleUI::stringWidth (itemFont, text)) + 80; };

    struct Case
    {
        const char* text;
        bool separator;
        int standardHeight;
        int width, height;
    };
    // A positive standard height is taken as it is; 0 and -5 both give 24. Separators ignore text
    // and standard height alike and stay 50 x 10.
    const Case cases[] = {
        {"Copy", false, 0, widthOf ("Copy"), 24},
        {"Copy", false, 30, widthOf ("Copy"), 30},
        {"Copy", false, -5, widthOf ("Copy"), 24},
        {"", false, 0, 80, 24},
        {"Select All", false, 0, widthOf ("Select All"), 24},
        {"Anything", true, 0, 50, 10},
        {"Anything", true, 30, 50, 10},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + (c.separator ? " (separator)" : "") + " " +
                      juce::String (c.standardHeight));
        // Starting from -1, which no case expects, makes an output that was never written fail.
        int width = -1, height = -1;
        lookAndFeel.getIdealPopupMenuItemSize (c.text, c.separator, c.standardHeight, width, height);
        EXPECT_EQ (width, c.width);
        EXPECT_EQ (height, c.height);
    }

    int wide = 0, high = 0, narrow = 0;
    lookAndFeel.getIdealPopupMenuItemSize ("Select All", false, 0, wide, high);
    lookAndFeel.getIdealPopupMenuItemSize ("Cut", false, 0, narrow, high);
    EXPECT_GT (wide, narrow + 20) << "the width follows the text";
}

TEST (PopupMenuDrawing, ItemColours)
{
    BrindleUI::BrindleLookAndFeel lookAndFeel;
    const juce::Rectangle<int> area (0, 0, 200, 24);

    // With both texts empty and the sub-menu flag set, only the arrow and a possible highlight can
    // leave pixels on the transparent image.
    auto drawItem = [&] (bool active, bool highlighted, const juce::Colour* colour)
    {
        juce::Image image (juce::Image::ARGB, 200, 24, true);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItem (g, area, false, active, highlighted, false, true, "", "", nullptr,
                                       colour);
        return image;
    };

    // The sub-menu arrow is a flat fill in the text colour: its inside pixel shows that colour.
    const juce::Point<int> arrow (187, 12);
    // Colours read back from premultiplied pixels are off by the rounding of a few levels.
    EXPECT_LE (colourDistance (drawItem (true, false, nullptr).getPixelAt (arrow.x, arrow.y),
                               juce::Colour (0xb2ffffffu)),
               3);
    // An inactive item drops to alpha 0x59 (89). One stored level there stands for 255 / 89,
    // nearly 3 levels of colour, against about 1.4 at 0xb2, so the tolerance is wider.
    EXPECT_LE (colourDistance (drawItem (false, false, nullptr).getPixelAt (arrow.x, arrow.y),
                               juce::Colour (0x59ffffffu)),
               5);

    const juce::Colour own (0x80336699u);
    EXPECT_LE (colourDistance (drawItem (true, false, &own).getPixelAt (arrow.x, arrow.y), own), 3);
    // For an inactive item the alpha of its own colour is replaced by 0x59, not scaled: 0x80 plays
    // no part in the result.
    EXPECT_LE (colourDistance (drawItem (false, false, &own).getPixelAt (arrow.x, arrow.y),
                               own.withAlpha ((juce::uint8)0x59)),
               5);

    // Highlighting fills the whole item with the faint accent, also when inactive.
    EXPECT_LE (colourDistance (drawItem (false, true, nullptr).getPixelAt (3, 3),
                               Palette::accent.withAlpha ((juce::uint8)0x1f)),
               1);
    // An item that is not highlighted paints no background, so whatever lies behind it shows
    // through.
    EXPECT_EQ (drawItem (true, false, nullptr).getPixelAt (3, 3).getAlpha(), 0);
}

TEST (ComboBoxDrawing, LabelPlacementAndStyle)
{
    BrindleUI::BrindleLookAndFeel lookAndFeel;

    struct Case
    {
        int width, height;
        juce::Rectangle<int> label;
    };
    // The label starts at (2, 2) and is 24 narrower and 4 lower than the box, neither size going
    // below 0: 200 x 30 gives 176 x 26, while width 23 would give -1 and becomes 0.
    const Case cases[] = {
        {200, 30, {2, 2, 176, 26}}, {30, 30, {2, 2, 6, 26}}, {23, 30, {2, 2, 0, 26}},
        {200, 4, {2, 2, 176, 0}},   {3, 3, {2, 2, 0, 0}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        juce::ComboBox box;
        box.setSize (c.width, c.height);
        juce::Label label;
        lookAndFeel.positionComboBoxText (box, label);
        EXPECT_EQ (label.getBounds(), c.label);
        EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xb2ffffffu));
        // The call sets the text colour on the box as well as on the label.
        EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), juce::Colour (0xb2ffffffu));
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f);
        EXPECT_TRUE (label.getFont().isBold());
    }
}

TEST (ComboBoxDrawing, ArrowStaysSixteenPixelsFromTheRightEdge)
{
    BrindleUI::BrindleLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setSize (120, 24);

    for (const auto pressed : {false, true})
    {
        juce::Image image (juce::Image::ARGB, 120, 24, true);
        juce::Graphics g (image);
        // The button rectangle passed here is 30 wide at the left edge, yet the arrow is expected
        // at 120 - 16 = 104: its place follows from the box width alone.
        lookAndFeel.drawComboBox (g, 120, 24, pressed, 0, 0, 30, 24, box);

        // Inside the triangle (centre x 104, from y 9 to 15), and the plain body left of it.
        EXPECT_EQ (image.getPixelAt (104, 10), Palette::accent) << pressed;
        EXPECT_EQ (image.getPixelAt (60, 12), Palette::panel) << pressed;
        EXPECT_EQ (image.getPixelAt (96, 12), Palette::panel) << pressed;
    }
}

TEST (LabelDrawing, IsJuceStockDrawing)
{
    BrindleUI::BrindleLookAndFeel ours;
    juce::LookAndFeel_V4 stock;

    auto render = [] (juce::LookAndFeel& lookAndFeel)
    {
        juce::Label label ({}, "12.50");
        // The typeface is named because an unnamed one would be replaced by the project's default
        // and differ from stock. The half-transparent outline brings the border into the
        // comparison too.
        label.setFont (juce::Font ("DejaVu Sans", 14.0f, juce::Font::plain));
        label.setColour (juce::Label::textColourId, juce::Colour (0xb2ffffffu));
        label.setColour (juce::Label::outlineColourId, juce::Colour (0x40ff0000u));
        label.setSize (80, 24);
        label.setLookAndFeel (&lookAndFeel);
        auto image = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);
        // Detached before the label goes, so that no component still refers to the look-and-feel.
        label.setLookAndFeel (nullptr);
        return image;
    };

    const auto a = render (ours);
    const auto b = render (stock);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << x << ", " << y;
}

TEST (ButtonDrawing, MainLookAndFeelOnAndOff)
{
    BrindleUI::BrindleLookAndFeel lookAndFeel;
    juce::TextButton button ("ON");
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (82, 22);

    const auto off = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    // Only the toggle state changes between the two snapshots, so any difference comes from it.
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    button.setLookAndFeel (nullptr);

    // Away from the edges and the text: the dark body, with the faint accent fill when on.
    EXPECT_EQ (off.getPixelAt (5, 11), Palette::capBottom);
    EXPECT_LE (colourDistance (on.getPixelAt (5, 11), Palette::capBottom.overlaidWith (
                                                          Palette::accent.withAlpha ((juce::uint8)0x33))),
               1);

    // The opaque accent outline of the on state covers the middle of the left edge.
    EXPECT_GT (on.getPixelAt (0, 11).getRed(), off.getPixelAt (0, 11).getRed() + 60);
}
