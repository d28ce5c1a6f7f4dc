#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "EditorTexts.h"

using EditorTestSupport::EditorFixture;

namespace
{
int brightest (juce::Colour c)
{
    return juce::jmax ((int)c.getRed(), (int)c.getGreen(), (int)c.getBlue());
}

// A pixel counts as ink when it is clearly brighter than the ground of its column: every text of
// the editor is light on a dark ground, and the speck texture and the plates' gradients move the
// ground by a few levels at most.
constexpr int inkContrast = 32;
} // namespace

using EditorTextPlacement = EditorFixture;

// Each fixed text is where the layout puts it and reads as its literal string: the ink the editor
// drew around the text's place must match, pixel for pixel, the ink of that string drawn by the
// test in the same font, rectangle and justification onto the same ground.
TEST_F (EditorTextPlacement, EveryTextHasTheInkOfItsString)
{
    const auto image = render();

    for (const auto& text : EditorTexts::all())
    {
        SCOPED_TRACE (juce::String (text.string) + " in " + text.area.toString());

        const auto glyphs = EditorTexts::glyphBounds (
            EditorTexts::coverage (text, image.getWidth(), image.getHeight()), text.area);
        ASSERT_FALSE (glyphs.isEmpty());
        ASSERT_TRUE (text.area.contains (glyphs)) << "the string fits its rectangle";

        // Around the glyphs, within the text's rectangle (which for the header texts spans the
        // header, and for the ACTIVE captions holds their switch's outline at its edges).
        const auto area = glyphs.expanded (4).getIntersection (text.area);
        const auto groundRow = glyphs.getY() - 2;
        const auto ground = [&] (int x) { return image.getPixelAt (x, groundRow); };

        // The ground of each column, carried down over the area, with the string drawn on it.
        auto expected = image.createCopy();
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                expected.setPixelAt (x, y, ground (x));
        expected = EditorTexts::drawnOnto (expected, text);

        const auto inkIn = [&] (const juce::Image& drawn)
        {
            return [&, drawn] (int x, int y)
            { return brightest (drawn.getPixelAt (x, y)) - brightest (ground (x)) >= inkContrast; };
        };
        const auto drawnIsInk = inkIn (image);
        const auto expectedIsInk = inkIn (expected);
        const auto drawnInk = EditorTexts::inkBounds (area, drawnIsInk);
        const auto expectedInk = EditorTexts::inkBounds (area, expectedIsInk);

        ASSERT_FALSE (expectedInk.isEmpty());
        EXPECT_FALSE (drawnInk.isEmpty()) << "no text drawn here";
        EXPECT_EQ (drawnInk, expectedInk) << "ink extent of the drawn text against the literal string's";

        int inkPixels = 0, differing = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto drawn = drawnIsInk (x, y);
                inkPixels += drawn ? 1 : 0;
                differing += drawn != expectedIsInk (x, y) ? 1 : 0;
            }
        EXPECT_GT (inkPixels, 0);
        EXPECT_LE (differing, 2) << "of " << inkPixels << " ink pixels";
    }
}
