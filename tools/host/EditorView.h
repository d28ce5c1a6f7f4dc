#pragma once

#include <juce_core/juce_core.h>

// The editor modes of vela_host: open the plug-in's own editor through the host interface while
// audio runs through the plug-in, as a DAW shows it.
//
//   --snapshot out.png      writes a PNG of the editor as it appears on screen
//   --show-editor SECONDS   keeps the editor open on the desktop for that long
//
// Both need a display (on Linux an X server such as Xvfb).

// True when the command line asks for an editor mode.
bool wantsEditorView (const juce::StringArray& args);

// Runs the editor modes for args (the bundle first, then the options). Returns the exit code:
// 0 on success, 1 when the editor cannot be opened or captured, 2 on a bad command line.
int runEditorView (const juce::StringArray& args);
