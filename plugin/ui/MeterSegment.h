#pragma once

#include <juce_graphics/juce_graphics.h>

// One segment of a gain-reduction meter, in the meter's own coordinates.
struct MeterSegment
{
    juce::Rectangle<float> bounds;
    juce::Colour litColour;
    juce::Colour unlitColour;
};
