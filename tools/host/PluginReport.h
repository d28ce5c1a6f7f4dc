#pragma once

#include "PluginLoading.h"

#include <vector>

// What a DAW's plug-in list and generic parameter view would show of the loaded plug-in.
void printIdentity (const LoadedPlugin& plugin);
void printBuses (juce::AudioPluginInstance& instance);
void printParameters (juce::AudioPluginInstance& instance);

struct BurstResult;
void printBurstLevels (const std::vector<BurstResult>& results);
