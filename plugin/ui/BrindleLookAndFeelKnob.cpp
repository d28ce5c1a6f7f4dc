/*
 * Draws a rotary knob in two layers. The parts that do not follow the value are painted once into
 * an image kept in knobImageCache and then just copied, while the accent band and the pointer are
 * drawn afresh over it in each paint. Both layers derive their radii from baseRadius, so a change
 * of proportion in one has to be repeated in the other or they stop lining up.
 */
#include "ui/BrindleLookAndFeel.h"

#include <cmath>

#include "ui/Palette.h"

namespace BrindleUI
{
namespace
{
constexpr float twoPi = 6.2831855f;
constexpr int tickCount = 25;
constexpr int gripLineCount = 28;
constexpr float bandEpsilon = 0.000001f;

juce::Point<float> pointAt (float cx, float cy, float angle, float radius)
{
    // Angles run clockwise from twelve o'clock, as JUCE's rotary angles do: 0 lies straight above
    // the centre and a quarter turn lies to its right.
    return {cx + radius * std::sin (angle), cy - radius * std::cos (angle)};
}

juce::Rectangle<float> circleSquare (float cx, float cy, float radius)
{
    return {cx - radius, cy - radius, 2.0f * radius, 2.0f * radius};
}

float baseRadius (int width, int height)
{
    // Dividing by 1.3 leaves room for the ticks, which reach 1.28 radii: a 130 px square gives a
    // radius of 50, and the major ticks end at 64 of the 65 px available.
    return juce::jmin ((float)width, (float)height) * 0.5f / 1.3f;
}

// The static layers of a knob: shadow, ticks, body, rim, grip lines and cap.
void drawKnobBody (juce::Graphics& g, int width, int height, float rotaryStartAngle, float rotaryEndAngle)
{
    const auto cx = (float)width * 0.5f;
    const auto cy = (float)height * 0.5f;
    const auto r = baseRadius (width, height);
    const auto r2 = 0.85f * r;
    const auto r3 = 0.9f * r2;

    // Near-black disc of radius R fading out to nothing at the shadow radius.
    const auto shadowRadius = 1.15f * r;
    juce::ColourGradient shadow (juce::Colour (0xf2000000u), cx, cy, juce::Colour (0x00000000u), cx,
                                 cy + shadowRadius, true);
    // Holds the black at full strength out to the radius r, about 0.87 of the way, so that the
    // fade takes place in the outer ring alone.
    shadow.addColour (r / shadowRadius, juce::Colour (0xf2000000u));
    g.setGradientFill (shadow);
    g.fillEllipse (circleSquare (cx, cy, shadowRadius));

    const auto sweep = rotaryEndAngle - rotaryStartAngle;
    for (int i = 0; i < tickCount; ++i)
    {
        // Dividing by one less than the count puts a tick on both ends of the sweep; with 25
        // ticks, every fourth being major, the first and the last are major too.
        const auto angle = rotaryStartAngle + ((float)i / (float)(tickCount - 1)) * sweep;
        const auto isMajor = i % 4 == 0;
        const auto outer = (isMajor ? 1.28f : 1.23f) * r;
        g.setColour (isMajor ? juce::Colour (0xffffffffu) : juce::Colour (0x99ffffffu));
        g.drawLine (juce::Line<float> (pointAt (cx, cy, angle, 1.18f * r), pointAt (cx, cy, angle, outer)),
                    isMajor ? 1.5f : 1.0f);
    }

    const auto body = circleSquare (cx, cy, r2);
    // The radial gradient is centred on the top-left corner of the body's square and ends at the
    // opposite corner, so the knob looks lit from the top left.
    g.setGradientFill (juce::ColourGradient (Palette::knobBody, body.getX(), body.getY(), Palette::background,
                                             body.getRight(), body.getBottom(), true));
    g.fillEllipse (body);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0x4cffffffu), body.getX(), body.getY(),
                                             juce::Colour (0xff000000u), body.getRight(), body.getBottom(),
                                             true));
    g.drawEllipse (body, 2.0f);

    const auto evenGrip = juce::Colours::white.withAlpha (0.18f);
    const auto oddGrip = juce::Colours::white.withAlpha (0.08f);
    for (int i = 0; i < gripLineCount; ++i)
    {
        // Here the divisor is the full count, because on a closed circle a line at the full turn
        // would land on the first one.
        const auto angle = ((float)i / (float)gripLineCount) * twoPi;
        g.setColour (i % 2 == 0 ? evenGrip : oddGrip);
        g.drawLine (
            juce::Line<float> (pointAt (cx, cy, angle, 0.82f * r2), pointAt (cx, cy, angle, 0.92f * r2)),
            1.0f);
    }

    g.setGradientFill (
        juce::ColourGradient (Palette::capTop, cx, cy - r3, Palette::capBottom, cx, cy + r3, false));
    // Painted after the grip lines, the opaque cap hides their inner part and leaves the stretch
    // from 0.9 to 0.92 of the body radius showing.
    g.fillEllipse (circleSquare (cx, cy, r3));
}

// How far the knob stands from its resting point, 0 to 1.
float bandAmount (const juce::Slider& slider, float sliderPos)
{
    const auto& properties = slider.getProperties();

    // The sources are tried in order of precedence: the two position flags, then an explicit
    // "bandAmt", then the distance from the double-click value.
    if ((bool)properties.getWithDefault ("vv_band_from_pos", false))
        return juce::jlimit (0.0f, 1.0f, sliderPos);

    if ((bool)properties.getWithDefault ("vv_band_from_pos_inverted", false))
        return juce::jlimit (0.0f, 1.0f, 1.0f - sliderPos);

    // The default of -1 stands for an unset amount, so a negative value falls through to the
    // calculation below.
    const auto bandAmt = (float)(double)properties.getWithDefault ("bandAmt", -1.0);
    if (bandAmt >= 0.0f)
        return juce::jmin (bandAmt, 1.0f);

    const auto d = slider.getDoubleClickReturnValue();
    const auto lo = slider.getMinimum();
    const auto hi = juce::jmax (slider.getMaximum(), lo);
    // Measures against the longer side of the range, so that equal distances either way give equal
    // bands: from -60 to 12 with a return value of 0, the value -60 gives 1 and 12 gives 0.2.
    const auto span = juce::jmax (std::abs (hi - d), std::abs (d - lo));
    // The span is zero when the range is a single point equal to the return value, and the
    // division must then be skipped.
    if (span > 0.0)
        return (float)juce::jlimit (0.0, 1.0, std::abs (slider.getValue() - d) / span);

    return 0.0f;
}
} // namespace

void BrindleLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                           juce::Slider& slider)
{
    // JUCE images need a positive size; an empty knob area draws nothing.
    if (width < 1 || height < 1)
        return;

    // Taken by reference, so that the image assigned below is stored in the cache.
    auto& body = knobImageCache[knobImageKey (width, height)];
    if (!body.isValid() || body.getWidth() != width || body.getHeight() != height)
    {
        body = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics bodyGraphics (body);
        drawKnobBody (bodyGraphics, width, height, rotaryStartAngle, rotaryEndAngle);
    }

    g.drawImageAt (body, x, y);

    // The cached image is painted from its own origin, but these parts go straight to the target
    // and need the x and y offset.
    const auto cx = (float)x + (float)width * 0.5f;
    const auto cy = (float)y + (float)height * 0.5f;
    const auto r2 = baseRadius (width, height) * 0.85f;
    const auto r3 = 0.9f * r2;
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto band = bandAmount (slider, sliderPos);

    // Without this test a resting knob would still get a ring, since the alpha starts at 0.06 and
    // the stroke at 2.4 px.
    if (band > bandEpsilon)
    {
        g.setColour (Palette::accent.withAlpha (0.06f + 0.34f * band));
        g.drawEllipse (circleSquare (cx, cy, r2), 2.4f + 1.8f * band);
    }

    juce::Path pointer;
    // The pointer is built upright around the origin, starting 6 px inside the cap's edge: a cap
    // radius of 40 puts it from y -34 to -10.
    pointer.addRoundedRectangle (-1.75f, 6.0f - r3, 3.5f, 0.6f * r3, 1.0f, 1.0f, true, true, true, true);
    g.setColour (juce::Colours::white.withAlpha (0.9f + 0.1f * band));
    // Rotation has to come before translation, as it turns about the origin.
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));
}
} // namespace BrindleUI
