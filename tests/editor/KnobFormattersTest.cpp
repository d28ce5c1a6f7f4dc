#include <gtest/gtest.h>

#include "editor/KnobFormatters.h"

namespace
{
enum class Knob
{
    stage,
    mix,
    input,
    output
};

struct Sliders
{
    Sliders()
    {
        input.setRange (-12.0, 24.0);
        output.setRange (-18.0, 18.0);
    }

    juce::String format (Knob knob, double value) const
    {
        switch (knob)
        {
            case Knob::stage:
                return formatAmountPercent (value);
            case Knob::mix:
                return formatMixPercent (value);
            case Knob::input:
                return formatCentredPercent (input, value, 0.0);
            case Knob::output:
                return formatRangePercent (output, value);
        }
        return {};
    }

    double parse (Knob knob, const juce::String& text) const
    {
        switch (knob)
        {
            case Knob::stage:
            case Knob::mix:
                return parsePercent (text);
            case Knob::input:
                return parseCentredPercent (input, text, 0.0);
            case Knob::output:
                return parseRangePercent (output, text);
        }
        return 0.0;
    }

    juce::Slider input, output;
};

const char* name (Knob knob)
{
    switch (knob)
    {
        case Knob::stage:
            return "stage";
        case Knob::mix:
            return "mix";
        case Knob::input:
            return "input";
        case Knob::output:
            return "output";
    }
    return "?";
}
} // namespace

TEST (KnobFormatters, ShownTexts)
{
    struct Case
    {
        Knob knob;
        double value;
        const char* shown;
    };

    const Case cases[] = {
        // The parameters' defaults, held as single-precision floats.
        {Knob::stage, (double)0.35f, "35.00"},
        {Knob::stage, 0.25, "25.00"},
        {Knob::stage, (double)0.15f, "15.00"},
        {Knob::mix, 1.0, "100.00%"},
        {Knob::input, 0.0, "50.00"},
        {Knob::output, 0.0, "50.00"},
        // Ends of travel, and beyond them.
        {Knob::stage, 0.0, "0.00"},
        {Knob::stage, 1.0, "100.00"},
        {Knob::stage, -0.5, "0.00"},
        {Knob::stage, 1.5, "100.00"},
        {Knob::mix, 0.0, "0.00%"},
        {Knob::input, -12.0, "0.00"},
        {Knob::input, 24.0, "100.00"},
        {Knob::output, -18.0, "0.00"},
        {Knob::output, 18.0, "100.00"},
        // The input's split scale: 12 dB below the centre, 24 dB above it.
        {Knob::input, -6.0, "25.00"},
        {Knob::input, -3.0, "37.50"},
        {Knob::input, 12.0, "75.00"},
        {Knob::output, -9.0, "25.00"},
        {Knob::output, 9.0, "75.00"},
        {Knob::stage, 0.125, "12.50"},
    };

    Sliders sliders;
    for (const auto& c : cases)
        EXPECT_EQ (sliders.format (c.knob, c.value), juce::String (c.shown))
            << name (c.knob) << " at " << c.value;
}

TEST (KnobFormatters, TypedTexts)
{
    struct Case
    {
        const char* typed;
        double unit; // stage and mix knobs
        double inputDb;
        double outputDb;
    };

    const Case cases[] = {
        {"50%", 0.5, 0.0, 0.0},     {" 12.5 ", 0.125, -9.0, -13.5},
        {"25", 0.25, -6.0, -9.0},   {"75", 0.75, 12.0, 9.0},
        {"abc", 0.0, -12.0, -18.0}, {"150", 1.0, 24.0, 18.0},
        {"-20", 0.0, -12.0, -18.0}, {"50 % more", 0.5, 0.0, 0.0},
        {"%50", 0.0, -12.0, -18.0}, {"12abc", 0.12, -12.0 + 12.0 * 0.24, -18.0 + 36.0 * 0.12},
    };

    Sliders sliders;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        EXPECT_NEAR (sliders.parse (Knob::stage, c.typed), c.unit, 1e-6);
        EXPECT_NEAR (sliders.parse (Knob::mix, c.typed), c.unit, 1e-6);
        EXPECT_NEAR (sliders.parse (Knob::input, c.typed), c.inputDb, 1e-5);
        EXPECT_NEAR (sliders.parse (Knob::output, c.typed), c.outputDb, 1e-5);
    }
}

TEST (KnobFormatters, TypedNumbersPassThroughSinglePrecision)
{
    // Exactly the float nearest 33.33, divided by 100: not 0.3333.
    EXPECT_EQ (parsePercent ("33.33"), (double)33.33f / 100.0);
    EXPECT_NE (parsePercent ("33.33"), 0.3333);

    // A shown text typed back gives the shown value.
    EXPECT_NEAR (parsePercent (formatAmountPercent ((double)0.35f)), 0.35, 1e-7);

    Sliders sliders;
    EXPECT_EQ (sliders.parse (Knob::input, "50"), 0.0) << "50 maps exactly onto the centre";
}

TEST (KnobFormatters, DegenerateRangesAndNotANumber)
{
    // A collapsed range shows 0 and parses to its start.
    juce::Slider flat;
    juce::NormalisableRange<double> collapsed;
    collapsed.start = collapsed.end = 3.0; // JUCE asserts on building such a range directly
    flat.setNormalisableRange (collapsed);
    EXPECT_EQ (formatRangePercent (flat, 3.0), "0.00");
    EXPECT_EQ (parseRangePercent (flat, "80"), 3.0);

    // Without the centre strictly inside the range the input pair falls back to the linear scale:
    // JUCE's default slider range 0..10 has 0 at its edge.
    juce::Slider unattached;
    EXPECT_EQ (formatCentredPercent (unattached, 2.5, 0.0), "25.00");
    EXPECT_EQ (parseCentredPercent (unattached, "40", 0.0), 4.0);

    // JUCE reads "nan" as a number; the result must stay a value inside the knob's range.
    Sliders sliders;
    for (const auto* text : {"nan", "NaN%", "-nan"})
    {
        SCOPED_TRACE (text);
        const auto unit = parsePercent (text);
        EXPECT_TRUE (unit >= 0.0 && unit <= 1.0) << unit;
        const auto db = sliders.parse (Knob::input, text);
        EXPECT_TRUE (db >= -12.0 && db <= 24.0) << db;
        const auto outDb = sliders.parse (Knob::output, text);
        EXPECT_TRUE (outDb >= -18.0 && outDb <= 18.0) << outDb;
    }
}
