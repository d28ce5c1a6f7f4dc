#pragma once

#include <juce_graphics/juce_graphics.h>

// The colours of the three compressor stages, drawn in stage order Vari-Mu, Opto, FET.
inline const juce::Colour cleanColour{0xff69c7aeu};
inline const juce::Colour optoColour{0xffe07a63u};
inline const juce::Colour fetColour{0xff7fa3f2u};
