#include <cmath>

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "ui/BrindleLookAndFeel.h"
#include "ui/Palette.h"

using EditorTestSupport::colourDistance;

namespace
{
constexpr float startAngle = 1.2f * juce::MathConstants<float>::pi;
constexpr float endAngle = 2.8f * juce::MathConstants<float>::pi;

// A stage knob's area: 126 x 124, centre (63, 62), R2 = 40.54, so the top of the glow ring
// covers pixel (63, 21) completely from band 0.5 upwards.
constexpr int knobW = 126, knobH = 124;
const juce::Point<int> ringTop{63, 21};

struct KnobPainter
{
    juce::Image draw (juce::Slider& slider, float sliderPos, float start = startAngle, float end = endAngle)
    {
        juce::Image image (juce::Image::ARGB, knobW, knobH, true);
        juce::Graphics g (image);
        lookAndFeel.drawRotarySlider (g, 0, 0, knobW, knobH, sliderPos, start, end, slider);
        return image;
    }

    const juce::Image& body()
    {
        return lookAndFeel.getKnobImageCache().at (
            BrindleUI::BrindleLookAndFeel::knobImageKey (knobW, knobH));
    }

    BrindleUI::BrindleLookAndFeel lookAndFeel;
};

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

juce::Slider& withBandAmount (juce::Slider& slider, double band)
{
    slider.getProperties().set ("bandAmt", band);
    return slider;
}
} // namespace

TEST (KnobDrawing, BodyImageIsCachedPerKnobSize)
{
    KnobPainter painter;
    juce::Slider slider;

    painter.draw (slider, 0.3f);
    const auto& cache = painter.lookAndFeel.getKnobImageCache();
    ASSERT_EQ (cache.size(), 1u);
    ASSERT_EQ (cache.count (0x007e007c), 1u);
    const auto* pixels = cache.at (0x007e007c).getPixelData();
    EXPECT_EQ (cache.at (0x007e007c).getBounds(), juce::Rectangle<int> (0, 0, knobW, knobH));

    // Later paints, also with other angles, reuse the body: the ticks stay those of the first.
    const auto firstBody = painter.body().createCopy();
    painter.draw (slider, 0.9f, 0.0f, 1.0f);
    EXPECT_EQ (cache.size(), 1u);
    EXPECT_EQ (cache.at (0x007e007c).getPixelData(), pixels);
    EXPECT_TRUE (samePixels (painter.body(), firstBody));

    juce::Image other (juce::Image::ARGB, 90, 84, true);
    juce::Graphics g (other);
    painter.lookAndFeel.drawRotarySlider (g, 0, 0, 90, 84, 0.5f, startAngle, endAngle, slider);
    EXPECT_EQ (cache.size(), 2u);
    EXPECT_EQ (cache.count (0x005a0054), 1u);
}

TEST (KnobDrawing, BodyLayers)
{
    KnobPainter painter;
    juce::Slider slider;
    painter.draw (slider, 0.0f);
    const auto& body = painter.body();

    // The cap's linear gradient runs from capTop above the centre to capBottom below it.
    const auto capUpper = body.getPixelAt (63, 62 - 30);
    const auto capLower = body.getPixelAt (63, 62 + 30);
    EXPECT_GT (capUpper.getRed(), capLower.getRed());
    EXPECT_LE (capUpper.getRed(), Palette::capTop.getRed());
    EXPECT_GE (capLower.getRed(), Palette::capBottom.getRed() - 1);

    // The first major tick stands at the start angle (lower left), white, from 1.18 R to 1.28 R.
    const auto r = 124.0f * 0.5f / 1.3f;
    const auto tickRadius = 1.23f * r;
    const auto tx = 63.0f + tickRadius * std::sin (startAngle);
    const auto ty = 62.0f - tickRadius * std::cos (startAngle);
    EXPECT_GT (body.getPixelAt ((int)tx, (int)ty).getAlpha(), 0xa0);
    EXPECT_GT (body.getPixelAt ((int)tx, (int)ty).getBrightness(), 0.95f);

    // Between two ticks near the top, past the shadow, the image is transparent.
    EXPECT_EQ (body.getPixelAt (70, 4).getAlpha(), 0);
    EXPECT_EQ (body.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (KnobDrawing, GlowRingFollowsTheBand)
{
    KnobPainter painter;
    juce::Slider slider;
    const auto bare = painter.draw (withBandAmount (slider, 0.0), 0.5f);
    const auto under = painter.body().getPixelAt (ringTop.x, ringTop.y);
    EXPECT_EQ (bare.getPixelAt (ringTop.x, ringTop.y), under) << "band 0: no ring";

    struct Case
    {
        double band;
        juce::uint8 alpha;
    };
    for (const auto c : {Case{0.5, 0x3b}, Case{1.0, 0x66}, Case{2.0, 0x66}})
    {
        SCOPED_TRACE (c.band);
        juce::Slider banded;
        const auto image = painter.draw (withBandAmount (banded, c.band), 0.5f);
        EXPECT_LE (colourDistance (image.getPixelAt (ringTop.x, ringTop.y),
                                   under.overlaidWith (Palette::accent.withAlpha (c.alpha))),
                   2);
    }
}

TEST (KnobDrawing, PointerPositionAndOpacity)
{
    KnobPainter painter;

    // The pointer's middle lies 0.7 R3 - 6 from the centre along the pointer angle.
    const auto r3 = 0.9f * 0.85f * 124.0f * 0.5f / 1.3f;
    auto pointerPixel = [r3] (float angle)
    {
        const auto d = 0.7f * r3 - 6.0f;
        return juce::Point<int> ((int)(63.0f + d * std::sin (angle)), (int)(62.0f - d * std::cos (angle)));
    };

    juce::Slider atMin;
    atMin.getProperties().set ("vv_band_from_pos", true);
    const auto minImage = painter.draw (atMin, 0.0f);
    const auto minPixel = pointerPixel (startAngle);
    const auto cap = painter.body().getPixelAt (minPixel.x, minPixel.y);
    EXPECT_LE (colourDistance (minImage.getPixelAt (minPixel.x, minPixel.y),
                               cap.overlaidWith (juce::Colour (0xe6ffffffu))),
               3)
        << "band 0 at the start angle";
    EXPECT_EQ (minImage.getPixelAt (ringTop.x, ringTop.y), painter.body().getPixelAt (ringTop.x, ringTop.y));

    const auto maxImage = painter.draw (atMin, 1.0f);
    const auto maxPixel = pointerPixel (endAngle);
    EXPECT_LE (colourDistance (maxImage.getPixelAt (maxPixel.x, maxPixel.y), juce::Colours::white), 3)
        << "band 1: opaque white at the end angle";
    EXPECT_EQ (maxImage.getPixelAt (minPixel.x, minPixel.y), cap) << "nothing left at the start angle";
}

// Each way of choosing the band must draw what the band given directly draws.
TEST (KnobDrawing, BandRules)
{
    struct Case
    {
        const char* what;
        bool fromPos, inverted;
        double bandAmt; // below -10: not set
        double minimum, maximum, doubleClick, value;
        double expectedBand;
    };

    const double unset = -100.0;
    const Case cases[] = {
        {"position", true, false, unset, 0, 1, 0.35, 0.25, 0.25},
        {"inverted position", false, true, unset, 0, 1, 0.35, 0.25, 0.75},
        {"position beats bandAmt", true, false, 0.9, 0, 1, 0.35, 0.25, 0.25},
        {"inverted beats bandAmt", false, true, 0.9, 0, 1, 0.35, 0.25, 0.75},
        {"bandAmt", false, false, 0.3, -12, 24, 0, 24, 0.3},
        {"negative bandAmt is unset", false, false, -0.5, -12, 24, 0, -12, 0.5},
        {"input at -12 dB", false, false, unset, -12, 24, 0, -12, 0.5},
        {"input at +12 dB", false, false, unset, -12, 24, 0, 12, 0.5},
        {"input at +24 dB", false, false, unset, -12, 24, 0, 24, 1.0},
        {"input at 0 dB", false, false, unset, -12, 24, 0, 0, 0.0},
        {"output at -9 dB", false, false, unset, -18, 18, 0, -9, 0.5},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        KnobPainter painter;

        juce::Slider slider;
        slider.setRange (c.minimum, c.maximum, 0.0);
        slider.setDoubleClickReturnValue (true, c.doubleClick);
        slider.setValue (c.value, juce::dontSendNotification);
        if (c.fromPos)
            slider.getProperties().set ("vv_band_from_pos", true);
        if (c.inverted)
            slider.getProperties().set ("vv_band_from_pos_inverted", true);
        if (c.bandAmt > -10.0)
            slider.getProperties().set ("bandAmt", c.bandAmt);

        const auto pos = (float)((c.value - c.minimum) / (c.maximum - c.minimum));
        juce::Slider reference;
        withBandAmount (reference, c.expectedBand);

        EXPECT_TRUE (samePixels (painter.draw (slider, pos), painter.draw (reference, pos)));
    }
}

// Walking once round the stage knob's body just outside its shadow: 25 ticks 12 degrees apart from
// the start angle (216 degrees, lower left) to the end angle (144 degrees, lower right), of which
// every fourth, 48 degrees apart, reaches further out.
TEST (KnobDrawing, TickRingCountsAndAngles)
{
    KnobPainter painter;
    juce::Slider slider;
    painter.draw (slider, 0.0f);
    const auto& body = painter.body();

    const auto r = 124.0f * 0.5f / 1.3f;
    // Which angles, in degrees clockwise from straight up, show a tick at the given radius: the
    // middle of each run of covered pixels, walking from straight down (in the gap of the ring).
    const auto ticksAt = [&body] (float radius)
    {
        std::vector<double> middles;
        int runStart = -1;
        constexpr int stepsPerDegree = 8;
        for (int step = 0; step <= 360 * stepsPerDegree; ++step)
        {
            const auto degrees = 180.0 + (double)step / stepsPerDegree;
            const auto a = (float)juce::degreesToRadians (degrees);
            const auto x = (int)std::floor (63.0f + radius * std::sin (a));
            const auto y = (int)std::floor (62.0f - radius * std::cos (a));
            const auto covered = body.getPixelAt (x, y).getAlpha() >= 0x30;
            if (covered && runStart < 0)
                runStart = step;
            if (!covered && runStart >= 0)
            {
                middles.push_back (std::fmod (180.0 + (runStart + step - 1) * 0.5 / stepsPerDegree, 360.0));
                runStart = -1;
            }
        }
        return middles;
    };

    // Between 1.18 R and 1.23 R every tick is crossed; between 1.23 R and 1.28 R only the major ones.
    const auto all = ticksAt (1.205f * r);
    ASSERT_EQ (all.size(), 25u);
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_NEAR (all[i], std::fmod (216.0 + 12.0 * (double)i, 360.0), 1.5) << "tick " << i;

    const auto major = ticksAt (1.255f * r);
    ASSERT_EQ (major.size(), 7u);
    for (size_t k = 0; k < major.size(); ++k)
        EXPECT_NEAR (major[k], std::fmod (216.0 + 48.0 * (double)k, 360.0), 1.5) << "major tick " << k;
}

// Half way, the pointer stands straight up: an opaque white (band 1) rounded bar 3.5 px wide,
// from 0.4 R3 - 6 to R3 - 6 above the centre (63, 62). What it covers of each pixel is read off
// against the body under it.
TEST (KnobDrawing, PointerWidthAndLength)
{
    KnobPainter painter;
    juce::Slider slider;
    const auto image = painter.draw (withBandAmount (slider, 1.0), 0.5f);
    const auto& body = painter.body();

    const auto covered = [&] (int x, int y)
    {
        const auto under = (float)body.getPixelAt (x, y).getRed();
        return ((float)image.getPixelAt (x, y).getRed() - under) / (255.0f - under);
    };

    // Across the middle of the bar, 19 to 20 px above the centre: 0.75, 1, 1, 0.75.
    float width = 0.0f;
    for (int x = 55; x < 72; ++x)
        width += covered (x, 42);
    EXPECT_NEAR (width, 3.5f, 0.05f);
    EXPECT_NEAR (covered (62, 42), 1.0f, 0.01f);
    EXPECT_NEAR (covered (63, 42), 1.0f, 0.01f);
    EXPECT_NEAR (covered (61, 42), 0.75f, 0.02f);
    EXPECT_NEAR (covered (64, 42), 0.75f, 0.02f);

    // Along it: 0.6 R3 = 21.89 px, from 53.41 up to 31.52, below the glow ring (19.4 to 23.6).
    const auto r3 = 0.9f * 0.85f * 124.0f * 0.5f / 1.3f;
    float length = 0.0f;
    for (int y = 25; y < 62; ++y)
        length += covered (63, y);
    EXPECT_NEAR (length, 0.6f * r3, 0.1f);
    EXPECT_NEAR (covered (63, 30), 0.0f, 0.01f) << "above its top";
    EXPECT_NEAR (covered (63, 54), 0.0f, 0.01f) << "below its foot";
}
