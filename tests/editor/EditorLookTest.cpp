#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "EditorTexts.h"

using EditorTestSupport::colourDistance;
using EditorTestSupport::EditorFixture;

// The rendered 920 x 420 editor, probed pixel by pixel against the colours its look is made of.
// Expected values are composed here from those colours: a layer of colour c with alpha a over an
// opaque pixel u gives u + a (c - u) in each channel, computed exactly. JUCE blends with 8-bit
// integer arithmetic (a shift by 8 in place of a division by 255) and can land one level below
// the exact value for every layer it draws; each probe allows one level per layer under it.
namespace
{
juce::Colour blend (juce::Colour under, juce::Colour layer, float coverage = 1.0f)
{
    const auto a = layer.getFloatAlpha() * coverage;
    const auto mix = [a] (juce::uint8 u, juce::uint8 c)
    { return (juce::uint8)std::lround ((float)u + a * ((float)c - (float)u)); };
    return juce::Colour (mix (under.getRed(), layer.getRed()), mix (under.getGreen(), layer.getGreen()),
                         mix (under.getBlue(), layer.getBlue()), (juce::uint8)0xff);
}

const juce::Colour base{0xff0d0d0du};

// The editor's ground at p: the base colour under the vignette, which darkens from nothing at the
// centre (460, 210) to black with alpha 0x99 at the corners.
juce::Colour groundAt (juce::Point<int> p)
{
    const juce::Point<float> centre (460.0f, 210.0f);
    const auto reach = p.toFloat().getDistanceFrom (centre) / centre.getDistanceFromOrigin();
    return blend (base, juce::Colour (0x99000000u), juce::jmin (reach, 1.0f));
}

// A panel plate's face at p: the base colour under a gradient from black with alpha 0x8c at the
// plate's top left to white with alpha 0x04 at its bottom right.
juce::Colour plateAt (juce::Rectangle<int> plate, juce::Point<int> p)
{
    const auto from = plate.getTopLeft().toFloat(), to = plate.getBottomRight().toFloat();
    const auto along = to - from;
    const auto t = (p.toFloat() - from).getDotProduct (along) / along.getDotProduct (along);
    juce::ColourGradient face (juce::Colour (0x8c000000u), from, juce::Colour (0x04ffffffu), to, false);
    return blend (base, face.getColourAtPosition (t));
}

// Segment i of a meter's 35, from dark red at the bottom to gold at the top.
juce::Colour segmentColour (int i)
{
    return juce::Colour (0xff602020u).interpolatedWith (juce::Colour (0xffffd700u), (float)i / 34.0f);
}

struct Probe
{
    juce::String what;
    juce::Point<int> at;
    juce::Colour expected;
    int tolerance;
};

void expectProbes (const juce::Image& image, const std::vector<Probe>& probes)
{
    for (const auto& probe : probes)
    {
        const auto actual = image.getPixelAt (probe.at.x, probe.at.y);
        EXPECT_LE (colourDistance (actual, probe.expected), probe.tolerance)
            << probe.what << " at " << probe.at.toString() << ": " << actual.toDisplayString (true)
            << ", expected " << probe.expected.toDisplayString (true);
    }
}

struct EditorLook : EditorFixture
{
    // The speck texture shades single pixels of the ground by a few levels; ground probes move
    // right to the nearest pixel it leaves alone.
    juce::Point<int> unspeckled (juce::Point<int> p)
    {
        const auto& noise = editor->getEditorLookAndFeel()->getNoiseImage();
        while (noise.getPixelAt (p.x, p.y).getAlpha() != 0)
            ++p.x;
        return p;
    }

    Probe ground (juce::String what, juce::Point<int> p, int tolerance = 1)
    {
        p = unspeckled (p);
        return {what, p, groundAt (p), tolerance};
    }
};
} // namespace

TEST_F (EditorLook, GroundHeaderAndPlates)
{
    const auto image = render();
    ASSERT_TRUE (editor->getEditorLookAndFeel()->getNoiseImage().isValid());

    std::vector<Probe> probes = {
        // 0x0d darkened by black at alpha 0x99: 13 * (1 - 0x99 / 255) = 5.2, which JUCE's blending
        // truncates to 5 and nothing rounds further: no tolerance.
        {"top left corner", unspeckled ({0, 0}), juce::Colour (0xff050505u), 0},
        {"top right corner", unspeckled ({916, 0}), juce::Colour (0xff050505u), 0},
        {"bottom left corner", unspeckled ({0, 419}), juce::Colour (0xff050505u), 0},
        {"bottom right corner", unspeckled ({916, 419}), juce::Colour (0xff050505u), 0},
        // The centre lies in the gap between the Opto and FET panels, where the vignette is clear.
        {"centre", unspeckled ({460, 210}), juce::Colour (0xff0d0d0du), 0},
        ground ("between header and body", {300, 48}),
    };

    // The header's bottom row, one pixel of white at alpha 0x0f over the ground; not the rows
    // around it.
    for (const auto x : {120, 460, 800})
    {
        const auto row = unspeckled ({x, 43});
        probes.push_back ({"header bottom row", row, blend (groundAt (row), juce::Colour (0x0fffffffu)), 2});
        probes.push_back (ground ("above the header row", {x, 42}));
        probes.push_back (ground ("below the header row", {x, 44}));
    }

    // The master panel's two halves are plated on their own, with the ground showing around and
    // between them. Each plate's outline (black, alpha 0x59) runs along the middle of its
    // outermost pixels and half covers them; along the top a white line (alpha 0x1f) half covers
    // the top row, along the bottom a black line (alpha 0x99, 1.2 px) covers 0.6 of the bottom row.
    const juce::Rectangle<int> halves[] = {{693, 55, 212, 175}, {693, 234, 212, 175}};
    for (const auto& plate : halves)
    {
        const auto name = juce::String ("master plate ") + plate.toString() + ": ";
        const auto midX = plate.getCentreX(), midY = plate.getCentreY();
        const juce::Point<int> left (plate.getX(), midY), right (plate.getRight() - 1, midY);
        const juce::Point<int> top (midX, plate.getY()), bottom (midX, plate.getBottom() - 1);
        const juce::Colour outline (0x59000000u);

        probes.push_back (ground (name + "ground left of it", {plate.getX() - 1, midY}));
        probes.push_back ({name + "left edge", left, blend (plateAt (plate, left), outline, 0.5f), 2});
        // The face darkest at the top left, lightest at the bottom right (clear of the knobs).
        for (const auto face : {left + juce::Point<int> (2, 0), plate.getTopLeft() + juce::Point<int> (7, 7),
                                plate.getBottomRight() - juce::Point<int> (5, 19)})
            probes.push_back ({name + "face", face, plateAt (plate, face), 1});
        probes.push_back ({name + "right edge", right, blend (plateAt (plate, right), outline, 0.5f), 2});
        probes.push_back (ground (name + "ground right of it", {plate.getRight(), midY}));
        probes.push_back (ground (name + "ground above it", {midX, plate.getY() - 1}));
        probes.push_back (
            {name + "top edge", top,
             blend (blend (plateAt (plate, top), outline, 0.5f), juce::Colour (0x1fffffffu), 0.5f), 3});
        probes.push_back (
            {name + "bottom edge", bottom,
             blend (blend (plateAt (plate, bottom), outline, 0.5f), juce::Colour (0x99000000u), 0.6f), 3});
        probes.push_back (ground (name + "ground below it", {midX, plate.getBottom()}));
    }

    expectProbes (image, probes);
}

TEST_F (EditorLook, StageColoursAndAccent)
{
    const auto image = render();

    // The ACTIVE switches are on: each outline, a 1-px line in the stage colour at alpha 0xeb,
    // fully covers the left column of its 82 x 22 switch; the plate shows just left of it.
    struct Switch
    {
        int x;
        juce::uint32 colour;
    };
    std::vector<Probe> probes;
    for (const auto s : {Switch{55, 0xeb69c7aeu}, Switch{281, 0xebe07a63u}, Switch{507, 0xeb7fa3f2u}})
    {
        const juce::Point<int> edge (s.x, 371 + 11);
        const auto plate = image.getPixelAt (edge.x - 1, edge.y);
        probes.push_back ({"ACTIVE outline", edge, blend (plate, juce::Colour (s.colour)), 1});
    }
    expectProbes (image, probes);

    // The mix knob stands at 1, its default, so its glow ring is the amber accent at its fullest,
    // alpha 0x66, over the top of the knob's rim: the ring's 4.2 px cover the knob's pixel
    // (56, 18) whole. At 0 the ring is gone and only the rim is left.
    auto& mix = knob ("mixKnob");
    ASSERT_EQ (mix.getValue(), 1.0);
    const auto ringTop = mix.getPosition() + juce::Point<int> (56, 18);
    mix.setValue (0.0, juce::sendNotificationSync);
    const auto rim = render().getPixelAt (ringTop.x, ringTop.y);
    expectProbes (image, {{"mix glow ring", ringTop, blend (rim, juce::Colour (0x66e6a532u)), 1}});
}

TEST_F (EditorLook, TextColoursWhereTheGlyphsCoverMost)
{
    const auto image = render();

    // Each text's colour is read where its glyphs cover a pixel most. There the editor's pixel
    // must equal that of the literal string drawn in the literal colour, same font and place,
    // onto the ground read two rows above the glyphs (the plates change by less than a level
    // over those rows; JUCE's glyph blending is its own, so the comparison draws rather than
    // computes). The stems of the 15-px bold header texts cover whole pixels, where the opaque
    // product colour must come out exactly.
    for (const auto& text : EditorTexts::all())
    {
        SCOPED_TRACE (text.string);
        const auto cover = EditorTexts::coverage (text, image.getWidth(), image.getHeight());
        const auto glyphs = EditorTexts::glyphBounds (cover, text.area);
        ASSERT_FALSE (glyphs.isEmpty());

        juce::Point<int> most;
        int mostCover = -1;
        for (int y = glyphs.getY(); y < glyphs.getBottom(); ++y)
            for (int x = glyphs.getX(); x < glyphs.getRight(); ++x)
                if ((int)cover.getPixelAt (x, y).getAlpha() > mostCover)
                {
                    mostCover = cover.getPixelAt (x, y).getAlpha();
                    most = {x, y};
                }
        if (text.fontHeight >= 15.0f)
        {
            EXPECT_EQ (mostCover, 255) << "stems cover whole pixels";
            if (text.colour.isOpaque())
            {
                EXPECT_EQ (image.getPixelAt (most.x, most.y), text.colour);
            }
        }

        juce::Image ground (juce::Image::RGB, image.getWidth(), image.getHeight(), false);
        ground.clear (ground.getBounds(), image.getPixelAt (most.x, glyphs.getY() - 2));
        const auto expected = EditorTexts::drawnOnto (ground, text).getPixelAt (most.x, most.y);
        expectProbes (image, {{text.string, most, expected, 1}});
    }
}

TEST_F (EditorLook, MeterWellAndSegments)
{
    auto& meter = child<VelaDynGrMeter> ("cleanMeter");
    const auto origin = meter.getPosition();
    const auto at = [origin] (int x, int y) { return origin + juce::Point<int> (x, y); };

    // The 36 x 270 meter: ground 0xff050505, a well (10, 11, 16, 248) of black at alpha 0x47, and
    // 35 segments (10, 255 - 7 i, 16, 4), unlit at alpha 0x24, lit at alpha 0xeb. Segments 7 to
    // 24 lie clear of the well's top and bottom shades and of the gloss.
    const juce::Colour meterGround (0xff050505u);
    // 5 * (1 - 0x47 / 255) = 3.6, truncated to 3 by JUCE's blending; the well stands out from the
    // meter's ground by two levels only, so its pixels are compared without tolerance.
    const juce::Colour well (0xff030303u);
    const auto segmentMiddle = [&at] (int i) { return at (18, 255 - 7 * i + 2); };

    const auto unlit = render();
    std::vector<Probe> unlitProbes = {
        {"meter ground", at (5, 155), meterGround, 0},
        {"meter ground", at (31, 155), meterGround, 0},
        {"meter ground left of the well", at (9, 155), meterGround, 0},
        {"meter well, left column", at (10, 155), well, 0},
        {"meter well between segments 14 and 15", at (18, 155), well, 0},
        {"meter well, right column", at (25, 155), well, 0},
        {"meter ground right of the well", at (26, 155), meterGround, 0},
    };
    for (const auto i : {7, 17, 24})
        unlitProbes.push_back ({"unlit segment " + juce::String (i), segmentMiddle (i),
                                blend (well, segmentColour (i).withAlpha ((juce::uint8)0x24)), 2});
    expectProbes (unlit, unlitProbes);

    // Lit segments come from a frame image drawn over the meter: one more rounding per segment.
    ASSERT_TRUE (meter.setGainReduction (24.0f));
    const auto lit = render();
    std::vector<Probe> litProbes = {
        {"lit bottom segment", segmentMiddle (0),
         blend (unlit.getPixelAt (segmentMiddle (0).x, segmentMiddle (0).y), juce::Colour (0xeb602020u)), 2},
        {"lit top segment", segmentMiddle (34),
         blend (unlit.getPixelAt (segmentMiddle (34).x, segmentMiddle (34).y), juce::Colour (0xebffd700u)),
         2},
        {"meter well between lit segments", at (18, 155), well, 0},
    };
    for (const auto i : {7, 17, 24})
        litProbes.push_back ({"lit segment " + juce::String (i), segmentMiddle (i),
                              blend (blend (well, segmentColour (i).withAlpha ((juce::uint8)0x24)),
                                     segmentColour (i).withAlpha ((juce::uint8)0xeb)),
                              3});
    expectProbes (lit, litProbes);
}
