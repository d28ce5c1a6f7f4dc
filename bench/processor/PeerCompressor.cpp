// The peer's classes from juce_dsp, compiled on their own: the rest of that module is not
// needed and would pull in the audio-format code.
#include <juce_dsp/juce_dsp.h>

#include <juce_dsp/processors/juce_BallisticsFilter.cpp>
#include <juce_dsp/widgets/juce_Compressor.cpp>
