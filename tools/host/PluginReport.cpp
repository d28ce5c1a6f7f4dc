/*
 * Prints fixed-width text tables of what a loaded plug-in tells its host, and of the levels
 * measured from a render. Everything goes to standard output through small padding helpers and one
 * line writer. The functions only read from the plug-in and change no parameter, so they can be
 * called in any order once an instance exists.
 */
#include "PluginReport.h"

#include "Render.h"

#include <iostream>

namespace
{
// Padding never cuts text: a longer string keeps its full length and pushes the later columns to
// the right.
juce::String padRight (const juce::String& text, int width)
{
    return text.paddedRight (' ', width);
}

juce::String padLeft (const juce::String& text, int width)
{
    return text.paddedLeft (' ', width);
}

// Levels at or below -120 dB are shown as "-inf": -120.0 prints "-inf", while -119.5 prints
// "-119.50".
juce::String decibels (float db)
{
    return db <= -120.0f ? juce::String ("-inf") : juce::String (db, 2);
}

void line (const juce::String& text)
{
    std::cout << text << '\n';
}
} // namespace

void printIdentity (const LoadedPlugin& plugin)
{
    const juce::PluginDescription& d = plugin.description;
    line ("Plug-in");
    line ("  name      " + d.name);
    line ("  vendor    " + d.manufacturerName);
    line ("  version   " + d.version);
    line ("  category  " + d.category);
    line ("  format    " + d.pluginFormatName);
    line ("  file      " + d.fileOrIdentifier);
    // The lines above come from the description found when the module was read; these values are
    // asked of the running instance, so the two names can be compared.
    line ("  reported  \"" + plugin.instance->getName() + "\", latency " +
          juce::String (plugin.instance->getLatencySamples()) + " samples, tail " +
          juce::String (plugin.instance->getTailLengthSeconds(), 1) + " s");
    line ({});
}

void printBuses (juce::AudioPluginInstance& instance)
{
    line ("Buses");
    for (const bool isInput : {true, false})
    {
        for (int i = 0; i < instance.getBusCount (isInput); ++i)
        {
            const auto* bus = instance.getBus (isInput, i);
            const auto layout = bus->getCurrentLayout();
            // A disabled bus is still listed. Its current layout is the disabled one, so it shows
            // 0 channels as well as the "disabled" mark.
            line ("  " + padRight (isInput ? "input" : "output", 7) +
                  padRight ("\"" + bus->getName() + "\"", 10) + layout.getDescription() + " (" +
                  juce::String (layout.size()) + " channels)" + (bus->isEnabled() ? "" : ", disabled"));
        }
    }
    line ("  midi    " + juce::String (instance.acceptsMidi() ? "in " : "no input, ") +
          (instance.producesMidi() ? "out" : "no output"));
    line ({});
}

void printParameters (juce::AudioPluginInstance& instance)
{
    const auto& parameters = instance.getParameters();
    line ("Parameters (" + juce::String (parameters.size()) + ")");
    line ("   #  " + padRight ("name", 16) + padLeft ("at 0", 14) + padLeft ("at 1", 14) +
          padLeft ("default", 14) + padLeft ("(normalised)", 14));
    for (auto* parameter : parameters)
    {
        const float defaultValue = parameter->getDefaultValue();
        // JUCE counts parameters from 0 and the table from 1. The texts at 0, at 1 and at the
        // default are the plug-in's own conversions of those normalised values, made without
        // setting the parameter; the last column is the raw normalised default.
        line (padLeft (juce::String (parameter->getParameterIndex() + 1), 4) + "  " +
              padRight (parameter->getName (64), 16) + padLeft (parameter->getText (0.0f, 64), 14) +
              padLeft (parameter->getText (1.0f, 64), 14) +
              padLeft (parameter->getText (defaultValue, 64), 14) +
              padLeft (juce::String (defaultValue, 4), 14));
    }
    line ({});
}

void printBurstLevels (const std::vector<BurstResult>& results)
{
    line ("Tone bursts, 1 kHz (dBFS over each burst, both channels)");
    line ("  " + padRight ("burst", 13) + padLeft ("in peak", 10) + padLeft ("in RMS", 10) +
          padLeft ("out peak", 10) + padLeft ("out RMS", 10) + padLeft ("change", 10));
    for (const BurstResult& r : results)
    {
        // The change is output RMS minus input RMS, taken before rounding. An input at -10 dB and
        // an output at -13.5 dB give "-3.50 dB", so a negative figure means the plug-in made the
        // burst quieter.
        line ("  " + padRight (decibels (r.burst.levelDbfs) + " dBFS", 13) +
              padLeft (decibels (r.input.peakDbfs), 10) + padLeft (decibels (r.input.rmsDbfs), 10) +
              padLeft (decibels (r.output.peakDbfs), 10) + padLeft (decibels (r.output.rmsDbfs), 10) +
              padLeft (juce::String (r.output.rmsDbfs - r.input.rmsDbfs, 2) + " dB", 10));
    }
}
