/*
 * Checks the rules the custom drawing rests on: how alpha fractions round, which typeface a font
 * resolves to, and when the look-and-feel's cached images are reused or rebuilt. The tests share
 * no state, and those that need a look-and-feel build their own. The cache tests draw into a
 * scratch image and then inspect the image held by the look-and-feel, so each expectation depends
 * on the calls made before it in that test. Reuse is shown by a call counter or by the identity of
 * the pixel data, repeatability by comparing pixels.
 */
#include <gtest/gtest.h>

#include "ui/BrindleLookAndFeel.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace
{
bool interInstalled()
{
    return juce::Font::findAllTypefaceNames().contains (BrindleUI::defaultSansSerifTypefaceName);
}

// The bounds are compared first because the loops cover only a's area: a larger b with the same
// top left part would otherwise count as equal.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Identifies an image's shared pixel storage, not its content. The raw pointer keeps nothing
// alive, so compare it only while the image that owns the storage still exists.
const void* pixelsOf (const juce::Image& image)
{
    return image.getPixelData();
}
} // namespace

// The drawing relies on JUCE turning alpha fractions into bytes with ties to even.
TEST (ColourRules, AlphaFractionsBecomeBytesWithTiesToEven)
{
    struct Case
    {
        float fraction;
        juce::uint8 byte;
    };
    // The ties are the telling rows: 0.7 * 255 = 178.5 goes down to 178 (0xb2), while 0.9 * 255 =
    // 229.5 goes up to 230 (0xe6). Rounding halves upwards would turn the first into 0xb3.
    const Case cases[] = {
        {0.7f, 0xb2},
        {0.9f, 0xe6},
        {0.3f, 0x4c},
        {0.55f, 0x8c},
        {0.6f, 0x99},
        {0.64f, 0xa3},
        {0.18f, 0x2e},
        {0.08f, 0x14},
        {0.0f, 0x00},
        {1.0f, 0xff},
        // The knob glow, 0.06 + 0.34 band, and the pointer, 0.9 + 0.1 band, at bands 0.25 .. 1.
        {0.06f + 0.34f * 0.25f, 0x25},
        {0.06f + 0.34f * 0.5f, 0x3b},
        {0.06f + 0.34f * 0.75f, 0x50},
        {0.06f + 0.34f * 1.0f, 0x66},
        {0.9f + 0.1f * 0.25f, 0xec},
        {0.9f + 0.1f * 0.5f, 0xf2},
        {0.9f + 0.1f * 0.75f, 0xf9},
        {0.9f + 0.1f * 1.0f, 0xff},
    };
    for (const auto& c : cases)
        EXPECT_EQ (juce::Colour (0xff123456u).withAlpha (c.fraction),
                   juce::Colour ((juce::uint32)c.byte << 24 | 0x123456u))
            << c.fraction;

    EXPECT_EQ (juce::roundToInt (2.5f), 2);
    EXPECT_EQ (juce::roundToInt (3.5f), 4);
    EXPECT_EQ (juce::roundToInt (0.25f * 10.0f), 2);
    // 0.15 * 10 is the tie 1.5 and goes up to 2, whereas 2.5 above goes down to 2 and 50.5 below
    // down to 50.
    EXPECT_EQ (juce::roundToInt (0.15f * 10.0f), 2);
    EXPECT_EQ (juce::roundToInt (5.05f * 10.0f), 50);
}

TEST (Fonts, TextResolvesToInter)
{
    // Without the font installed, the names expected below could not be found, so the test skips
    // instead of failing.
    if (!interInstalled())
        GTEST_SKIP() << "fonts-inter is not installed";

    BrindleUI::BrindleLookAndFeel lookAndFeel;

    for (const auto style : {juce::Font::plain, juce::Font::bold})
    {
        const auto font = BrindleUI::makeFont (10.5f, style);
        ASSERT_NE (font.getTypefacePtr(), nullptr);
        EXPECT_EQ (font.getTypefacePtr()->getName(), "Inter");
        EXPECT_EQ (font.getTypefacePtr()->getStyle(), style == juce::Font::bold ? "Bold" : "Regular");
        EXPECT_FLOAT_EQ (font.getHeight(), 10.5f);
    }

    // The look-and-feel's own resolution of an unnamed font.
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (12.0f))->getName(), "Inter");

    // Value boxes: a label with JUCE's default font is drawn and edited in ours ...
    juce::Label label;
    const auto labelFont = lookAndFeel.getLabelFont (label);
    EXPECT_EQ (labelFont.getTypefacePtr()->getName(), "Inter");
    EXPECT_FLOAT_EQ (labelFont.getHeight(), label.getFont().getHeight());

    // ... while a font that names its typeface keeps it.
    label.setFont (juce::Font ("DejaVu Sans", 13.0f, juce::Font::plain));
    EXPECT_EQ (lookAndFeel.getLabelFont (label).getTypefaceName(), "DejaVu Sans");

    // Swapping in the default typeface must keep the style: a bold font stays bold.
    EXPECT_EQ (
        BrindleUI::withDefaultTypeface (juce::Font (11.0f, juce::Font::bold)).getTypefacePtr()->getStyle(),
        "Bold");
}

TEST (BrindleLookAndFeel, OwnColourIds)
{
    BrindleUI::BrindleLookAndFeel lookAndFeel;
    EXPECT_EQ (lookAndFeel.findColour (0x2000100), Palette::background);
    EXPECT_EQ (lookAndFeel.findColour (0x2000101), Palette::accent);
    EXPECT_EQ (lookAndFeel.findColour (0x2000102), juce::Colours::white);
}

TEST (BrindleLookAndFeel, PaintCachedRunsThePainterOncePerSize)
{
    BrindleUI::BrindleLookAndFeel lookAndFeel;
    int calls = 0;
    // Counts its own runs, which tells a repaint from a copy of the cache; the pixels alone would
    // look the same.
    auto painter = [&calls] (juce::Graphics& g)
    {
        ++calls;
        g.fillAll (juce::Colour (0xff204060u));
    };

    juce::Image destination (juce::Image::ARGB, 60, 40, true);
    juce::Graphics g (destination);

    lookAndFeel.paintCached (g, 60, 40, painter);
    lookAndFeel.paintCached (g, 60, 40, painter);
    EXPECT_EQ (calls, 1);
    // The bottom right pixel shows that the image reached the whole 60 x 40 area.
    EXPECT_EQ (destination.getPixelAt (59, 39), juce::Colour (0xff204060u));

    const auto& cache = lookAndFeel.getBackgroundCache();
    EXPECT_EQ (cache.getFormat(), juce::Image::RGB) << "the background is opaque";
    EXPECT_EQ (cache.getBounds(), juce::Rectangle<int> (0, 0, 60, 40));

    lookAndFeel.releaseBackgroundCache();
    EXPECT_FALSE (lookAndFeel.getBackgroundCache().isValid());
    lookAndFeel.paintCached (g, 60, 40, painter);
    EXPECT_EQ (calls, 2) << "a released cache is painted again";

    lookAndFeel.paintCached (g, 30, 20, painter);
    EXPECT_EQ (calls, 3) << "another size is painted again";
    EXPECT_EQ (lookAndFeel.getBackgroundCache().getWidth(), 30);
    lookAndFeel.paintCached (g, 30, 20, painter);
    EXPECT_EQ (calls, 3);
}

TEST (BrindleLookAndFeel, NoiseTextureIsBuiltOncePerSizeAndAlwaysTheSame)
{
    BrindleUI::BrindleLookAndFeel lookAndFeel;
    juce::Image destination (juce::Image::ARGB, 200, 100, true);
    juce::Graphics g (destination);

    lookAndFeel.drawNoiseTexture (g, 200, 100);
    // A juce::Image shares its pixels when copied, so a deep copy is needed to keep the first
    // texture for the comparisons below.
    const auto first = lookAndFeel.getNoiseImage().createCopy();
    const auto* firstPixels = pixelsOf (lookAndFeel.getNoiseImage());
    EXPECT_EQ (first.getFormat(), juce::Image::ARGB);

    lookAndFeel.drawNoiseTexture (g, 200, 100);
    EXPECT_EQ (pixelsOf (lookAndFeel.getNoiseImage()), firstPixels) << "the same size reuses the image";

    // Faint specks of the two colours, spread over the image.
    int specked = 0, maxAlpha = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
        {
            const auto a = (int)first.getPixelAt (x, y).getAlpha();
            specked += a > 0 ? 1 : 0;
            maxAlpha = juce::jmax (maxAlpha, a);
        }
    // More than a tenth of the 20000 pixels must carry a speck, and none may exceed alpha 48 of
    // 255.
    EXPECT_GT (specked, 2000);
    EXPECT_LE (maxAlpha, 0x30);

    // One image is held at a time: the 50 x 50 request replaces the first, so the next call has to
    // generate the large texture afresh.
    lookAndFeel.drawNoiseTexture (g, 50, 50);
    EXPECT_EQ (lookAndFeel.getNoiseImage().getWidth(), 50);
    lookAndFeel.drawNoiseTexture (g, 200, 100);
    EXPECT_TRUE (samePixels (lookAndFeel.getNoiseImage(), first)) << "rebuilt pixel for pixel";

    // Another look-and-feel has its own, identical texture.
    BrindleUI::BrindleLookAndFeel other;
    other.drawNoiseTexture (g, 200, 100);
    EXPECT_NE (pixelsOf (other.getNoiseImage()), pixelsOf (lookAndFeel.getNoiseImage()));
    EXPECT_TRUE (samePixels (other.getNoiseImage(), first));
}
