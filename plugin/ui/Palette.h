#pragma once

#include <juce_graphics/juce_graphics.h>

// The plug-in's colour constants, named by what they paint.
namespace Palette
{
inline const juce::Colour background{0xff050505u};
inline const juce::Colour panel{0xff0d0d0du};
inline const juce::Colour accent{0xffe6a532u};
inline const juce::Colour knobBody{0xff2b2b2bu};
inline const juce::Colour capTop{0xff222222u};
inline const juce::Colour capBottom{0xff0a0a0au};
inline const juce::Colour meterLow{0xff602020u};
inline const juce::Colour meterHigh{0xffffd700u};
} // namespace Palette
