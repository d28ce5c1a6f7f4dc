/*
 * Turns knob values into percentage texts and typed texts back into values. All paths go through
 * one clamp, so anything out of range lands on an end of the travel. parsePercent() returns a
 * fraction from 0 to 1, which the range and centred parsers then map onto the slider's range.
 */
#include "editor/KnobFormatters.h"

#include <cmath>

namespace
{
// The lower bound is tested first, so a NaN ends at the upper bound; callers rely on it staying
// inside the range.
double clampTo (double x, double upper)
{
    if (x < 0.0)
        return 0.0;
    return x < upper ? x : upper;
}

juce::String percentText (double p)
{
    return juce::String (p, 2);
}
} // namespace

double unitToPercent (double v)
{
    return clampTo (v, 1.0) * 100.0;
}

juce::String formatAmountPercent (double value)
{
    return percentText (unitToPercent (value));
}

juce::String formatMixPercent (double value)
{
    return percentText (unitToPercent (value)) + "%";
}

double parsePercent (const juce::String& text)
{
    const auto sign = text.indexOf ("%");
    // Whatever follows the sign is ignored, so "35% x" gives 0.35; text without a number gives 0.
    const auto number = (sign < 0 ? text : text.substring (0, sign)).trim();
    auto x = (double)number.getFloatValue();

    // The number reader accepts "nan"; such text reads as no number at all.
    if (std::isnan (x))
        x = 0.0;

    return clampTo (x / 100.0, 1.0);
}

juce::String formatRangePercent (const juce::Slider& slider, double value)
{
    const auto range = slider.getRange();
    const auto span = range.getLength();
    // An empty range reads as 0 instead of dividing by zero.
    const auto t = span > 0.0 ? (value - range.getStart()) / span : 0.0;
    return percentText (clampTo (t, 1.0) * 100.0);
}

double parseRangePercent (const juce::Slider& slider, const juce::String& text)
{
    const auto range = slider.getRange();
    return parsePercent (text) * range.getLength() + range.getStart();
}

juce::String formatCentredPercent (const juce::Slider& slider, double value, double centre)
{
    const auto range = slider.getRange();
    const auto lo = range.getStart();
    const auto hi = range.getEnd();

    // Past this test both divisors below are positive; a NaN centre fails it too.
    if (!(lo < centre && centre < hi))
        return formatRangePercent (slider, value);

    // With a range of -24 to 12 and centre 0, -12 gives 25 and 6 gives 75.
    const auto p = value <= centre ? 50.0 * clampTo ((value - lo) / (centre - lo), 1.0)
                                   : clampTo ((value - centre) / (hi - centre), 1.0) * 50.0 + 50.0;
    return percentText (p);
}

double parseCentredPercent (const juce::Slider& slider, const juce::String& text, double centre)
{
    const auto range = slider.getRange();
    const auto lo = range.getStart();
    const auto hi = range.getEnd();

    if (!(lo < centre && centre < hi))
        return parseRangePercent (slider, text);

    // The inverse mapping: over -24 to 12, 75 gives 12 * 0.5 = 6, and exactly 50 gives the centre.
    const auto q = clampTo (parsePercent (text) * 100.0, 100.0);
    if (q > 50.0)
        return (hi - centre) * ((q - 50.0) / 50.0) + centre;
    return (centre - lo) * (q / 50.0) + lo;
}
