/*
 * Sets the look-and-feel's typeface and colours and keeps two images that are built on demand.
 * Background and noise share one scheme: an image that is missing or of another size is rendered
 * again, then drawn at the origin. The background comes from the caller's painter, the noise from
 * a fixed seed.
 */
#include "ui/BrindleLookAndFeel.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace BrindleUI
{
namespace
{
// Independent of the image size: 300 by 100 pixels get one speck per 10 pixels, 600 by 200 only
// one per 40.
constexpr int noiseSpeckCount = 3000;
constexpr juce::int64 noiseSeed = 1234;

bool hasSize (const juce::Image& image, int width, int height)
{
    return image.isValid() && image.getWidth() == width && image.getHeight() == height;
}
} // namespace

BrindleLookAndFeel::BrindleLookAndFeel()
{
    setDefaultSansSerifTypefaceName (defaultSansSerifTypefaceName);

    setColour (backgroundColourId, Palette::background);
    setColour (accentColourId, Palette::accent);
    setColour (textColourId, juce::Colours::white);
}

BrindleLookAndFeel::~BrindleLookAndFeel() = default;

void BrindleLookAndFeel::paintCached (juce::Graphics& g, int width, int height, Painter painter)
{
    // Only the size is compared, so a painter that would now draw something else is not called
    // until releaseBackgroundCache or a resize.
    if (!hasSize (backgroundCache, width, height))
    {
        backgroundCache = juce::Image (juce::Image::RGB, width, height, true);
        juce::Graphics imageGraphics (backgroundCache);
        painter (imageGraphics);
    }

    if (backgroundCache.isValid())
        g.drawImageAt (backgroundCache, 0, 0);
}

void BrindleLookAndFeel::drawNoiseTexture (juce::Graphics& g, int width, int height)
{
    if (!hasSize (noiseImage, width, height))
    {
        // Starts out transparent, so whatever was drawn earlier shows between the specks.
        noiseImage = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics imageGraphics (noiseImage);
        juce::Random random (noiseSeed);

        const auto light = juce::Colour (0x04ffffffu);
        const auto dark = juce::Colour (0x0a000000u);

        for (int i = 0; i < noiseSpeckCount; ++i)
        {
            // Evaluated one by one: the order of the draws fixes the pattern.
            const auto x = random.nextFloat() * (float)width;
            const auto y = random.nextFloat() * (float)height;
            const auto isLight = random.nextBool();

            imageGraphics.setColour (isLight ? light : dark);
            imageGraphics.fillRect (juce::Rectangle<float> (x, y, 1.0f, 1.0f));
        }
    }

    if (noiseImage.isValid())
        g.drawImageAt (noiseImage, 0, 0);
}
} // namespace BrindleUI
