/*
 * Checks what the editor paints by reading single pixels of a snapshot and comparing them with
 * expected colours. The fixture gives each test a fresh processor and editor, and render() draws
 * the editor with its children at scale 1, so pixel coordinates are editor coordinates. Many
 * expected colours come from over(), which blends a translucent colour onto a neighbouring or
 * earlier pixel that serves as the ground. Small tolerances absorb blending error and slight
 * unevenness of that ground. A snapshot does not follow later changes, so the order of setting
 * values and rendering matters.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/StageColours.h"
#include "ui/Palette.h"

using EditorTestSupport::colourDistance;
using EditorTestSupport::EditorFixture;
using EditorTestSupport::over;

namespace
{
juce::Colour at (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

// Ignores alpha and hue, so a light ring on a dark ground gives the higher number whatever its
// tint.
int brightest (juce::Colour c)
{
    return juce::jmax ((int)c.getRed(), (int)c.getGreen(), (int)c.getBlue());
}
} // namespace

using EditorPainting = EditorFixture;

TEST_F (EditorPainting, WithoutLookAndFeelEverythingIsBlack)
{
    // Only construction sees this state; the look-and-feel is taken aside, not destroyed, since
    // the knobs still refer to it.
    auto parked = std::move (EditorTestAccess::lookAndFeel (*editor));

    // The image starts out transparent, so an opaque black pixel can only come from paint().
    juce::Image image (juce::Image::ARGB, 920, 420, true);
    {
        juce::Graphics g (image);
        // Calling paint() directly draws the editor alone; render() would draw its children too.
        editor->paint (g);
    }
    // These checks must not return early: leaving the test here would destroy the parked
    // look-and-feel while the knobs still refer to it.
    for (const auto& p : {juce::Point<int> (0, 0), {460, 210}, {8, 8}, {919, 419}, {100, 70}})
        EXPECT_EQ (at (image, p.x, p.y), juce::Colour (0xff000000u)) << p.toString();

    EditorTestAccess::lookAndFeel (*editor) = std::move (parked);
}

TEST_F (EditorPainting, BackgroundBaseVignetteAndHeader)
{
    const auto image = render();

    // The centre sits in the gap between two stage panels: the base panel colour, no vignette.
    EXPECT_LE (colourDistance (at (image, 460, 210), Palette::panel), 2);
    // The corners darken towards black with alpha 0x99.
    EXPECT_LE (colourDistance (at (image, 0, 0), over (Palette::panel, juce::Colour (0x99000000u))), 2);
    // Alpha 0x99 is 153 of 255, so 40% of the panel colour remains. (919, 419) is the last pixel
    // of the 920 by 420 editor.
    EXPECT_LE (colourDistance (at (image, 919, 419), over (Palette::panel, juce::Colour (0x99000000u))), 2);

    // The header's bottom row: a faint white line.
    for (const auto x : {300, 460, 600})
        EXPECT_LE (colourDistance (at (image, x, 43), over (at (image, x, 45), juce::Colour (0x0fffffffu))),
                   2)
            << x;
}

TEST_F (EditorPainting, ScrewsInTheFourCorners)
{
    const auto image = render();

    // Each screw's light ring (radius 5) half covers the pixel 5 px left of its centre.
    for (const auto& c : {juce::Point<int> (8, 8), {912, 8}, {8, 412}, {912, 412}})
    {
        SCOPED_TRACE (c.toString());
        const auto ring = brightest (at (image, c.x - 5, c.y));
        // Six rows higher is about 7.8 px from the centre, beyond the ring. For the screw at (8,
        // 8) the two pixels are (3, 8) and (3, 2).
        const auto outside = brightest (at (image, c.x - 5, c.y - 6));
        EXPECT_GE (ring, outside + 6);
    }
    // The same six-row step away from the screws must be nearly flat, or the header's own shading
    // could pass for a ring.
    const auto noScrew = brightest (at (image, 455, 3));
    EXPECT_LE (std::abs (noScrew - brightest (at (image, 455, 9))), 2) << "no screw in the middle";
}

TEST_F (EditorPainting, StageTintsRiseFromTheBottomLeftCorner)
{
    const auto image = render();

    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE ((int)i);
        const auto panel = editor->getStagePanelBounds()[i];
        const auto tinted = at (image, panel.getX() + 10, panel.getBottom() - 30);
        const auto plain = at (image, panel.getRight() - 10, panel.getY() + 30);

        // Vari-Mu green over red, Opto red over green, FET blue over red.
        const auto channel = [&tinted] (int which) {
            return which == 0   ? (int)tinted.getRed()
                   : which == 1 ? (int)tinted.getGreen()
                                : (int)tinted.getBlue();
        };
        // Channel numbers for each panel: for i = 1, strong is 0 and weak is 1, so red must exceed
        // green by at least 3. Both come from one pixel, so a neutral ground cancels out.
        const int strong[] = {1, 0, 2}, weak[] = {0, 1, 0};
        EXPECT_GE (channel (strong[i]) - channel (weak[i]), 3);

        EXPECT_LE (std::abs ((int)plain.getRed() - (int)plain.getBlue()), 2) << "no tint at the top right";
    }
}

TEST_F (EditorPainting, MeterSegmentsUnlitAndLit)
{
    auto& meter = child<VelaDynGrMeter> ("cleanMeter");
    const auto origin = meter.getPosition();
    const auto& segments = meter.getSegments();
    // The points below fit only this 35-segment column, where the bottom segment covers rows 255
    // to 258 and the top one rows 17 to 20.
    ASSERT_EQ (segments.size(), 35u);

    // The middle of the bottom and the top segment, in editor coordinates.
    const juce::Point<int> bottom (18, 257), top (18, 19);

    const auto unlit = render();
    const auto unlitBottom = at (unlit, origin.x + bottom.x, origin.y + bottom.y);
    EXPECT_GT (unlitBottom.getRed(), unlitBottom.getGreen() + 4) << "dim red";
    // At the unlit alpha of 0x24, about 14 of the low colour's 96 levels of red get through, which
    // leaves room for the dark ground below 32.
    EXPECT_LT (unlitBottom.getRed(), 0x20);
    const auto unlitTop = at (unlit, origin.x + top.x, origin.y + top.y);
    EXPECT_GT (unlitTop.getGreen(), unlitTop.getBlue() + 4) << "dim gold";
    EXPECT_LT (unlitTop.getRed(), 0x40);

    // 24 dB lights the whole column, so one reading covers both the bottom and the top segment.
    ASSERT_TRUE (meter.setGainReduction (24.0f));
    const auto lit = render();
    // The meter's background already holds the unlit segments, so the lit colour is blended over
    // those and not over the bare well.
    const auto& background = meter.getBackground();
    EXPECT_LE (colourDistance (at (lit, origin.x + bottom.x, origin.y + bottom.y),
                               over (background.getPixelAt (bottom.x, bottom.y), juce::Colour (0xeb602020u))),
               2);
    EXPECT_LE (colourDistance (at (lit, origin.x + top.x, origin.y + top.y),
                               over (background.getPixelAt (top.x, top.y), juce::Colour (0xebffd700u))),
               2);

    // The other meters stayed dark.
    auto& opto = child<VelaDynGrMeter> ("optoMeter");
    EXPECT_EQ (at (lit, opto.getX() + top.x, opto.getY() + top.y),
               at (unlit, opto.getX() + top.x, opto.getY() + top.y));
}

TEST_F (EditorPainting, KnobGlowFollowsTheBand)
{
    struct Case
    {
        const char* knob;
        double restValue, fullValue;
        // The row is the centre minus R2, rounded down: 62 - 40.54 = 21.46 gives 21, and 42 -
        // 27.46 = 14.54 gives 14.
        juce::Point<int> ringTop; // in the knob: the top of its glow ring
    };
    // Stage knob: centre (63, 62), R2 40.54; input knob: centre (45, 42), R2 27.46.
    const Case cases[] = {
        {"cleanKnob", 0.0, 1.0, {63, 21}},
        {"mixKnob", 0.0, 1.0, {56, 18}},
        {"inputKnob", 0.0, 24.0, {45, 14}},
        {"outputKnob", 0.0, -18.0, {45, 14}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);
        auto& k = knob (c.knob);
        const auto p = k.getPosition() + c.ringTop;

        // The resting pixel is the ground for the glow, so this value is set and rendered before
        // the full one.
        k.setValue (c.restValue, juce::sendNotificationSync);
        const auto rest = at (render(), p.x, p.y);
        k.setValue (c.fullValue, juce::sendNotificationSync);
        const auto full = at (render(), p.x, p.y);

        // Alpha 0x66 is 40% of the accent. The output knob must reach it at -18, just as the
        // others do at their positive values.
        EXPECT_LE (colourDistance (full, over (rest, Palette::accent.withAlpha ((juce::uint8)0x66))), 3);
        EXPECT_GT ((int)full.getRed() - (int)full.getBlue(), (int)rest.getRed() - (int)rest.getBlue() + 40);
    }
}

TEST_F (EditorPainting, OutlineButtonsInStageColoursWhenOn)
{
    const juce::Colour colours[] = {cleanColour, optoColour, fetColour};
    const char* ids[] = {"cleanActiveButton", "optoActiveButton", "fetActiveButton"};

    // One snapshot serves all three buttons, taken while they are still on. The loop then switches
    // them off for the second snapshot.
    const auto on = render();
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (ids[i]);
        auto& button = child<juce::TextButton> (ids[i]);
        // The 1-px outline fully covers the middle of the button's left edge.
        const auto x = button.getX(), y = button.getY() + 11;
        // The pixel just left of the button is the ground on which its outline is blended.
        EXPECT_LE (colourDistance (at (on, x, y),
                                   over (at (on, x - 1, y), colours[i].withAlpha ((juce::uint8)0xeb))),
                   3);
        EXPECT_LE (colourDistance (at (on, x + 3, y), at (on, x - 1, y)), 3) << "nothing filled inside";

        button.setToggleState (false, juce::sendNotificationSync);
    }

    const auto off = render();
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (ids[i]);
        auto& button = child<juce::TextButton> (ids[i]);
        const auto x = button.getX(), y = button.getY() + 11;
        EXPECT_LE (colourDistance (at (off, x, y), over (at (off, x - 1, y), juce::Colour (0x40ffffffu))), 3);
    }
}

TEST_F (EditorPainting, KnobBodiesAreCachedOncePerSize)
{
    render();
    auto* lookAndFeel = editor->getEditorLookAndFeel();
    // Held by reference, so the checks after the second render see the cache as it is then.
    const auto& cache = lookAndFeel->getKnobImageCache();
    ASSERT_EQ (cache.size(), 3u);
    // The halves of a key match a knob's width and height: 0x007e007c is 126 by 124, twice the
    // stage knob's centre of (63, 62). Knobs of equal size share one entry.
    for (const auto key : {0x007e007c, 0x0070006a, 0x005a0054})
        EXPECT_EQ (cache.count (key), 1u) << std::hex << key;

    // Addresses are compared instead of colours, since a body rendered again would look the same
    // but have new pixel data.
    std::map<int, const void*> pixels;
    for (const auto& [key, image] : cache)
        pixels[key] = image.getPixelData();

    knob ("optoKnob").setValue (0.9, juce::sendNotificationSync);
    knob ("inputKnob").setValue (6.0, juce::sendNotificationSync);
    render();
    ASSERT_EQ (cache.size(), 3u);
    for (const auto& [key, image] : cache)
        EXPECT_EQ (image.getPixelData(), pixels[key]) << "no re-render on later paints";
}
