/*
 * Performs a complete offline run from loading to exit code: it reports the plug-in, applies the
 * settings, renders generated tone bursts and prints their levels. Each step depends on the one
 * before, and a failure to load or to apply a setting ends the run before any audio is processed.
 * The same rate and block size serve both loading and rendering.
 */
#include "RenderMode.h"

#include "PluginLoading.h"
#include "PluginReport.h"
#include "TestSignal.h"
#include "WavOutput.h"

#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
} // namespace

int runRender (const RenderOptions& options)
{
    juce::String error;
    LoadedPlugin plugin = loadVelaDyn (options.bundle, sampleRate, blockSize, error);
    if (plugin.instance == nullptr)
    {
        std::cerr << "vela_host: " << error << '\n';
        return 1;
    }

    printIdentity (plugin);
    printBuses (*plugin.instance);
    printParameters (*plugin.instance);

    if (!applySettings (*plugin.instance, options.settings, error))
    {
        std::cerr << "vela_host: " << error << '\n';
        // A bad setting returns 2, as a command-line error does in main; load and write failures
        // return 1.
        return 2;
    }
    if (!options.settings.empty())
    {
        std::cout << "Settings\n";
        for (const ParameterSetting& s : options.settings)
        {
            // Not null here, because applySettings has already found every name. The value is read
            // back from the plug-in, so the text shows what it accepted rather than what was
            // typed.
            auto* parameter = findParameter (*plugin.instance, s.name);
            std::cout << "  " << parameter->getName (64).paddedRight (' ', 16)
                      << parameter->getText (parameter->getValue(), 64) << '\n';
        }
        std::cout << '\n';
    }

    std::cout << "Render: " << sampleRate << " Hz, stereo, " << blockSize << "-sample blocks\n";
    const TestSignal signal = makeToneBursts (sampleRate);
    const auto output = renderThrough (*plugin.instance, signal.audio, sampleRate, blockSize);
    printBurstLevels (measureBursts (signal, output));

    if (options.wavFile != juce::File())
    {
        if (!writeWav (options.wavFile, output, sampleRate))
        {
            std::cerr << "vela_host: cannot write " << options.wavFile.getFullPathName() << '\n';
            return 1;
        }
        std::cout << "\nWrote " << options.wavFile.getFullPathName() << '\n';
    }
    // Tested last, so a render that fails this test has still been printed and, if asked for,
    // written to disk.
    return allFinite (output) ? 0 : 1;
}
