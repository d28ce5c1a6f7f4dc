#pragma once

#include <juce_core/juce_core.h>

// --scan: finds Vela-Dyn the way a DAW builds its plug-in list. JUCE's VST3 format searches its
// default VST3 folders (on Linux ~/.vst3, /usr/lib/vst3 and /usr/local/lib/vst3; on Windows the
// user's and the common VST3 folder), every module found is read into a plug-in list, and the
// list is printed. Returns the module of the first Vela-Dyn in search order, or an empty File
// (after saying why) when the scan found none.
juce::File scanForVelaDyn();
