#pragma once

#include "Render.h"

#include <juce_core/juce_core.h>

#include <vector>

struct RenderOptions
{
    juce::File bundle;
    std::vector<ParameterSetting> settings;
    juce::File wavFile; // none when the output is not written
};

// The default mode: shows the plug-in as a host sees it, renders the tone bursts through it
// with the given settings and prints the levels of each burst. Returns the exit code.
int runRender (const RenderOptions& options);
