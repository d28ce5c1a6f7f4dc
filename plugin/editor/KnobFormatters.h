#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Value-box texts of the knobs: every box shows the knob's place in its travel as 0 to 100 with two
// decimals, and reads typed text back on the same scale, with or without a "%" sign.

double unitToPercent (double v);

juce::String formatAmountPercent (double value);
juce::String formatMixPercent (double value);
double parsePercent (const juce::String& text);

// Linear over the slider's whole range.
juce::String formatRangePercent (const juce::Slider& slider, double value);
double parseRangePercent (const juce::Slider& slider, const juce::String& text);

// Split scale with the centre value at 50, each side linear; falls back to the linear scale when the
// centre is not strictly inside the slider's range.
juce::String formatCentredPercent (const juce::Slider& slider, double value, double centre);
double parseCentredPercent (const juce::Slider& slider, const juce::String& text, double centre);
