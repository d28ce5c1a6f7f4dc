/*
 * Shows gain reduction by stacking two prepared images: a background with the unlit segments, and
 * a transparent frame with the lit ones. rebuildCache makes them for the current size, with one
 * frame per possible number of lit segments, so paint merely picks a frame by litSegments.
 * setGainReduction updates that number and reports whether the display changed; it does not
 * repaint by itself.
 */
#include "ui/VelaDynGrMeter.h"

#include <cmath>

#include "ui/Palette.h"

namespace
{
constexpr float wellInsetX = 10.0f;
constexpr float wellInsetY = 11.0f;
constexpr float segmentGap = 3.0f;

float cornerFor (const juce::Rectangle<float>& bounds)
{
    // Half the shorter side is the largest radius that fits, so very small segments get less than
    // the usual 2 px.
    return juce::jmin (bounds.getHeight() / 2.0f, bounds.getWidth() / 2.0f, 2.0f);
}
} // namespace

VelaDynGrMeter::~VelaDynGrMeter() = default;

bool VelaDynGrMeter::setGainReduction (float newReductionDb)
{
    // Negative, NaN and infinite readings all stay at zero; finite ones above the maximum are held
    // at 24 dB.
    auto v = 0.0f;
    if (std::isfinite (newReductionDb) && newReductionDb >= 0.0f)
        v = juce::jmin (newReductionDb, maxReductionDb);

    gainReductionDb = v;

    // roundToInt rounds halves to even, so 0.25 dB shows as 0.2.
    const auto tenths = juce::jlimit (0, 240, juce::roundToInt (v * 10.0f));
    const auto lit = litSegmentsFor (v);

    // Both values are compared because either can change alone: with 40 segments, 0.58 and 0.62 dB
    // both round to 6 tenths but light one and two segments.
    if (tenths == reductionTenths && lit == litSegments)
        return false;

    reductionTenths = tenths;
    litSegments = lit;
    return true;
}

int VelaDynGrMeter::litSegmentsFor (float reductionDb) const
{
    // Written as a negated comparison so that NaN also lights nothing.
    if (segments.empty() || !(reductionDb > 0.0f))
        return 0;

    const auto n = (int)segments.size();
    // Rounding up lets the smallest positive reading light a segment; with 40 segments, 6 dB
    // lights 10.
    const auto k = std::ceil (reductionDb / maxReductionDb * (float)n);

    // Limited while still a float: a huge or infinite reading must not overflow the conversion.
    return k >= (float)n ? n : (int)k;
}

void VelaDynGrMeter::rebuildCache()
{
    const auto width = getWidth();
    const auto height = getHeight();

    frames.clear();
    segments.clear();

    // JUCE images need a positive size: such a meter keeps no images and shows nothing.
    if (width < 1 || height < 1)
    {
        background = {};
        return;
    }

    background = juce::Image (juce::Image::ARGB, width, height, true);

    {
        juce::Graphics g (background);
        g.fillAll (Palette::background);

        const auto fw = (float)juce::jmax (width - 20, 0);
        const auto fh = (float)juce::jmax (height - 22, 0);
        const juce::Rectangle<float> well (wellInsetX, wellInsetY, fw, fh);

        g.setColour (juce::Colour (0x47000000u));
        g.fillRoundedRectangle (well, 4.0f);

        // The clip confines the two inner shadows to the well and must be undone before the gloss,
        // which covers the whole meter.
        g.saveState();
        g.reduceClipRegion (well.toNearestInt());
        {
            const auto r = juce::jmax (std::round (fh * 0.18f), 2.0f);
            const auto cx = fw * 0.5f + wellInsetX;

            g.setGradientFill (juce::ColourGradient (juce::Colour (0x73000000u), cx, wellInsetY,
                                                     juce::Colour (0x00000000u), cx, wellInsetY + r, false));
            g.fillRect (juce::Rectangle<float> (wellInsetX, wellInsetY, fw, r));

            g.setGradientFill (juce::ColourGradient (juce::Colour (0x00000000u), cx, fh + wellInsetY - r,
                                                     juce::Colour (0x59000000u), cx, fh + wellInsetY, false));
            g.fillRect (juce::Rectangle<float> (wellInsetX, fh + wellInsetY - r, fw, r));
        }
        g.restoreState();

        // A segment of at least 4 px plus a 3-px gap for every 7 px of well.
        const auto n = juce::jlimit (1, maxSegments, (int)std::floor ((fh + 3.0f) / 7.0f));
        // A meter 162 px high has a well of 140, which gives 20 segments of 4.15 px. They are
        // drawn 4 px high, the lowest from y 147 to 151, exactly the well's bottom edge.
        const auto s = juce::jmax ((fh - segmentGap * (float)(n - 1)) / (float)n, 4.0f);
        // Whole-pixel heights and positions keep the segment edges sharp.
        const auto h = std::round (s);
        const auto bottomY = std::round (fh + wellInsetY - s);

        segments.reserve ((size_t)n);
        for (int i = 0; i < n; ++i)
        {
            // Index 0 is the lowest segment, and the frames below rely on that order to light the
            // meter from the bottom.
            const juce::Rectangle<float> bounds (wellInsetX, bottomY - (float)i * (h + segmentGap), fw, h);
            // A single segment would divide by zero here, so it takes the low colour.
            const auto proportion = n > 1 ? (float)i / (float)(n - 1) : 0.0f;
            const auto colour = Palette::meterLow.interpolatedWith (Palette::meterHigh, proportion);

            MeterSegment segment{bounds, colour.withAlpha ((juce::uint8)0xeb),
                                 colour.withAlpha ((juce::uint8)0x24)};
            segments.push_back (segment);

            g.setColour (segment.unlitColour);
            g.fillRoundedRectangle (bounds, cornerFor (bounds));
        }

        const auto glossEnd = juce::jmax (std::round ((float)height * 0.3f), 2.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x0fffffffu), (float)width / 2.0f, 0.0f,
                                                 juce::Colour (0x00ffffffu), (float)width / 2.0f, glossEnd,
                                                 false));
        // Filling the whole meter is harmless, as the gradient stays transparent below glossEnd.
        // The gloss belongs to the background, so lit segments are drawn over it.
        g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, 0.0f, (float)width, (float)height), 4.0f);
    }

    // There is one more frame than segments, so that the lit count is the index. Frame 0 stays a
    // null image, and paint skips it.
    frames.resize (segments.size() + 1);
    for (size_t k = 1; k < frames.size(); ++k)
    {
        frames[k] = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (frames[k]);
        for (size_t i = 0; i < k; ++i)
        {
            g.setColour (segments[i].litColour);
            g.fillRoundedRectangle (segments[i].bounds, cornerFor (segments[i].bounds));
        }
    }

    // The segment count may have changed with the size, so the stored reading is counted again.
    litSegments = litSegmentsFor (gainReductionDb);
}

void VelaDynGrMeter::resized()
{
    rebuildCache();
}

void VelaDynGrMeter::paint (juce::Graphics& g)
{
    // Covers a paint that comes before the images exist; the second check catches a meter without
    // area, for which rebuildCache makes none.
    if (!background.isValid())
        rebuildCache();

    if (!background.isValid())
        return;

    g.drawImageAt (background, 0, 0);

    if (!frames.empty() && litSegments >= 0)
    {
        const auto k = juce::jmin (litSegments, (int)frames.size() - 1);
        if (k > 0)
            g.drawImageAt (frames[(size_t)k], 0, 0);
    }
}
