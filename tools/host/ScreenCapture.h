#pragma once

#include <juce_graphics/juce_graphics.h>

// The pixels of a native top-level window as they are on screen, child windows included: a
// plug-in's editor draws into its own child window, which the host's components cannot paint.
// Returns an invalid image when the window system cannot give them.
juce::Image captureWindowOnScreen (void* nativeWindowHandle);
