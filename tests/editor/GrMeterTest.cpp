/*
 * Tests the gain reduction meter on its own, without an editor. Setting a size lays out the column
 * of segments and prepares a background and one frame per lit count; setting a reading then picks
 * how many segments are lit and reports whether the display changed. The tests follow both orders,
 * reading before layout and layout before reading, and finish by comparing a painted snapshot with
 * the prepared images. The expected counts follow from 24 dB being spread over the column and
 * rounded up to whole segments.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ui/Palette.h"
#include "ui/VelaDynGrMeter.h"

namespace
{
// The layout is done by the time setSize() returns, so segments and frames can be read at once
// without a window or message loop.
VelaDynGrMeter& sized (VelaDynGrMeter& meter, int width, int height)
{
    meter.setSize (width, height);
    return meter;
}
} // namespace

TEST (GrMeter, SetGainReductionClampsAndReportsDisplayChanges)
{
    VelaDynGrMeter meter;
    sized (meter, 36, 270);

    struct Case
    {
        float input;
        float shownDb;
        // The reading as displayed, in tenths of a decibel: 12 dB is 120.
        int tenths;
        int lit;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The order matters, because each case must change the display left by the one before. Inputs
    // that show as 0 therefore alternate with others, and a full-scale reading stands between 0.25
    // and 0.15, which look the same. NaN and both infinities count as no reduction.
    const Case cases[] = {
        {30.0f, 24.0f, 240, 35},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0, 0},
        {24.0f, 24.0f, 240, 35},
        {inf, 0.0f, 0, 0},
        {12.0f, 12.0f, 120, 18},
        {-inf, 0.0f, 0, 0},
        {6.0f, 6.0f, 60, 9},
        {-3.0f, 0.0f, 0, 0},
        // roundToInt rounds halves to even: 0.25 dB and 0.15 dB both show as 0.2.
        {0.25f, 0.25f, 2, 1},
        {30.0f, 24.0f, 240, 35},
        {0.15f, 0.15f, 2, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        EXPECT_TRUE (meter.setGainReduction (c.input)) << "each case changes the display";
        EXPECT_EQ (meter.getGainReductionDb(), c.shownDb);
        EXPECT_EQ (meter.getReductionTenths(), c.tenths);
        EXPECT_EQ (meter.getLitSegments(), c.lit);
        EXPECT_FALSE (meter.setGainReduction (c.input)) << "the same reading again changes nothing";
    }
}

TEST (GrMeter, TenthsChangeIsReportedEvenWithTheSameLitCount)
{
    VelaDynGrMeter meter;
    sized (meter, 36, 270);

    // With 35 segments, 5 dB gives 5 * 35 / 24 = 7.29, rounded up to 8 lit.
    ASSERT_TRUE (meter.setGainReduction (5.0f));
    EXPECT_EQ (meter.getLitSegments(), 8);

    // 50.4 tenths round to 50, so the result is false. That speaks only of the display, not of the
    // stored value.
    EXPECT_FALSE (meter.setGainReduction (5.04f)) << "still 5.0 dB on display";
    EXPECT_EQ (meter.getGainReductionDb(), 5.04f) << "the value itself is stored anyway";
    // 50.6 tenths round to 51 while the lit count stays at 8 (7.38 rounded up), so the tenths
    // alone must trigger the report.
    EXPECT_TRUE (meter.setGainReduction (5.06f)) << "5.1 dB is a new display state";
    EXPECT_EQ (meter.getReductionTenths(), 51);
    EXPECT_EQ (meter.getLitSegments(), 8);
}

TEST (GrMeter, LitSegmentsFor)
{
    VelaDynGrMeter meter;
    EXPECT_EQ (meter.litSegmentsFor (12.0f), 0) << "no segments before the first layout";

    sized (meter, 36, 270);
    struct Case
    {
        float db;
        int lit;
    };
    // One segment stands for 24 / 35 = 0.686 dB, so 0.68 lights one and 0.69 two, and the
    // slightest positive value lights the first. Infinity gives the full column here, although
    // setGainReduction() shows it as 0. For 1e30 the count must be limited even though the scaled
    // value does not fit an int.
    const Case cases[] = {
        {0.0f, 0},    {-1.0f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e-6f, 1},   {0.68f, 1},  {0.69f, 2},
        {6.0f, 9},    {12.0f, 18}, {24.0f, 35},
        {100.0f, 35}, {1e30f, 35}, {std::numeric_limits<float>::infinity(), 35},
    };
    for (const auto& c : cases)
        EXPECT_EQ (meter.litSegmentsFor (c.db), c.lit) << c.db;
}

TEST (GrMeter, WorkedLayoutAt36x270)
{
    VelaDynGrMeter meter;
    sized (meter, 36, 270);

    const auto& segments = meter.getSegments();
    ASSERT_EQ (segments.size(), 35u);
    // Segments run upwards from index 0 at the bottom, 4 px high with 3 px gaps; the last one, 34,
    // starts at 255 - 238 = 17.
    for (size_t i = 0; i < segments.size(); ++i)
        EXPECT_EQ (segments[i].bounds, juce::Rectangle<float> (10.0f, 255.0f - 7.0f * (float)i, 16.0f, 4.0f))
            << i;

    EXPECT_EQ (segments.front().litColour, juce::Colour (0xeb602020u));
    EXPECT_EQ (segments.front().unlitColour, juce::Colour (0x24602020u));
    EXPECT_EQ (segments.back().litColour, juce::Colour (0xebffd700u));
    EXPECT_EQ (segments.back().unlitColour, juce::Colour (0x24ffd700u));

    // Colours move steadily from the low to the high colour, alpha bytes fixed.
    for (size_t i = 1; i < segments.size(); ++i)
    {
        EXPECT_GE (segments[i].litColour.getRed(), segments[i - 1].litColour.getRed());
        EXPECT_GE (segments[i].litColour.getGreen(), segments[i - 1].litColour.getGreen());
        EXPECT_EQ (segments[i].litColour.getAlpha(), 0xeb);
        // Lit and unlit colours share their RGB and differ only in alpha, 0xeb against 0x24.
        EXPECT_EQ (segments[i].unlitColour.withAlpha ((juce::uint8)0xeb), segments[i].litColour);
    }

    const auto& frames = meter.getFrames();
    // The index is the lit count, 0 to 35, hence one more frame than segments. Frame 0 has nothing
    // to light and stays an invalid image.
    ASSERT_EQ (frames.size(), 36u);
    EXPECT_FALSE (frames[0].isValid());
    for (size_t k = 1; k < frames.size(); ++k)
    {
        ASSERT_TRUE (frames[k].isValid()) << k;
        EXPECT_EQ (frames[k].getBounds(), juce::Rectangle<int> (0, 0, 36, 270));
    }

    // Frame k lights segments 0..k-1 and nothing above them.
    const auto& frame9 = frames[9];
    // Segment 8 is the ninth and last one lit: it starts at row 255 - 56 = 199, and 201 is its
    // middle. The check at row 194 falls in segment 9, which must be fully transparent.
    const auto lit = frame9.getPixelAt (18, 255 - 7 * 8 + 2);
    EXPECT_LE (std::abs ((int)lit.getRed() - (int)segments[8].litColour.getRed()), 1);
    EXPECT_LE (std::abs ((int)lit.getGreen() - (int)segments[8].litColour.getGreen()), 1);
    EXPECT_EQ (lit.getAlpha(), 0xeb);
    EXPECT_EQ (frame9.getPixelAt (18, 255 - 7 * 9 + 2).getAlpha(), 0);

    // The background: opaque, flat fill outside the well, unlit segments inside it.
    const auto& background = meter.getBackground();
    ASSERT_TRUE (background.isValid());
    EXPECT_EQ (background.getPixelAt (3, 150), Palette::background);
    const auto unlitBottom = background.getPixelAt (18, 257);
    EXPECT_GT (unlitBottom.getRed(), unlitBottom.getGreen()) << "dim red of the low end";
    EXPECT_LT (unlitBottom.getRed(), 0x20);
}

TEST (GrMeter, ShortAndTallMeters)
{
    VelaDynGrMeter shortMeter;
    sized (shortMeter, 36, 22);
    // The lowest segment starts 15 px above the bottom edge, here 22 - 15 = 7. A single segment
    // has no range to blend over and takes the low colour.
    ASSERT_EQ (shortMeter.getSegments().size(), 1u) << "an empty well still has one segment";
    EXPECT_EQ (shortMeter.getSegments()[0].bounds, juce::Rectangle<float> (10.0f, 7.0f, 16.0f, 4.0f));
    EXPECT_EQ (shortMeter.getSegments()[0].litColour, Palette::meterLow.withAlpha ((juce::uint8)0xeb));
    EXPECT_EQ (shortMeter.getFrames().size(), 2u);

    VelaDynGrMeter tallMeter;
    sized (tallMeter, 36, 400);
    const auto& segments = tallMeter.getSegments();
    ASSERT_EQ (segments.size(), 40u);
    EXPECT_EQ (segments.front().bounds, juce::Rectangle<float> (10.0f, 382.0f, 16.0f, 7.0f));
    // The pitch is now 10 px, 7 for the segment and 3 for the gap, so the top one starts at 382 -
    // 39 * 10 = -8, above the component.
    EXPECT_EQ (segments.back().bounds.getY(), -8.0f) << "the column outgrows the well";

    VelaDynGrMeter narrowMeter;
    sized (narrowMeter, 12, 100);
    ASSERT_FALSE (narrowMeter.getSegments().empty());
    // The segment is 20 px narrower than the meter, 16 at width 36; at width 12 that would be
    // negative, so it stops at 0.
    EXPECT_EQ (narrowMeter.getSegments()[0].bounds.getWidth(), 0.0f);
}

TEST (GrMeter, ValueBeforeFirstLayoutAndEmptySize)
{
    VelaDynGrMeter meter;
    // The result is true even with no segments, because the tenths went from 0 to 120.
    EXPECT_TRUE (meter.setGainReduction (12.0f));
    EXPECT_EQ (meter.getLitSegments(), 0) << "no segments yet";
    EXPECT_EQ (meter.getReductionTenths(), 120);

    sized (meter, 36, 270);
    EXPECT_EQ (meter.getLitSegments(), 18) << "the layout lights what was set before it";

    sized (meter, 0, 270);
    EXPECT_TRUE (meter.getSegments().empty());
    EXPECT_TRUE (meter.getFrames().empty());
    EXPECT_EQ (meter.litSegmentsFor (12.0f), 0);
    EXPECT_EQ (meter.getLitSegments(), 18) << "kept until the next reading";
    // The reading is still 12 dB and the tenths are unchanged, but the lit count drops from 18 to
    // 0, which also counts as a display change.
    EXPECT_TRUE (meter.setGainReduction (12.0f)) << "which then reports the change";
    EXPECT_EQ (meter.getLitSegments(), 0);

    // Painting an empty meter draws nothing and does not fail.
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (image);
    meter.paint (g);
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
}

TEST (GrMeter, PaintDrawsBackgroundAndTheLitFrame)
{
    VelaDynGrMeter meter;
    sized (meter, 36, 270);
    meter.setGainReduction (24.0f);

    const auto image = meter.createComponentSnapshot (meter.getLocalBounds(), true, 1.0f);
    const auto& background = meter.getBackground();
    // At 24 dB all 35 segments are lit, so the last frame is the one painted.
    const auto& full = meter.getFrames().back();

    // Rows in the bottom segment, in the top one, and the first row of segment 15 (255 - 7 * 15 =
    // 150).
    for (const auto y : {256, 18, 150})
    {
        SCOPED_TRACE (y);
        const auto expected = background.getPixelAt (18, y).overlaidWith (full.getPixelAt (18, y));
        EXPECT_LE (std::abs ((int)image.getPixelAt (18, y).getRed() - (int)expected.getRed()), 2);
        EXPECT_LE (std::abs ((int)image.getPixelAt (18, y).getGreen() - (int)expected.getGreen()), 2);
    }

    meter.setGainReduction (0.0f);
    const auto unlit = meter.createComponentSnapshot (meter.getLocalBounds(), true, 1.0f);
    // With nothing lit no frame is blended in, so the pixel must equal the background exactly.
    EXPECT_EQ (unlit.getPixelAt (18, 256), background.getPixelAt (18, 256));
}
